/*
 * Paints the interface's pictures in code and packs them into named atlases. Small functions draw
 * shapes with Painter and glyphs with TextRenderer into a Pixmap, and the Build functions for the
 * single atlases hand those pictures to an AtlasBuilder under their sprite names. Build runs these
 * functions in parallel and returns the finished set, while Paint shares them out among a given
 * number of workers and passes the atlases on one by one. A text renderer is used by one thread at
 * a time, so each worker thread makes its own.
 */
#include "engine/sdl/GeneratedArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <future>
#include <iterator>
#include <mutex>
#include <string>

#include "engine/sdl/Painter.h"
#include "engine/sdl/TextRenderer.h"

namespace Orvane::Engine::Sdl {

namespace {

constexpr Rgba CardRed = Rgba::Hex(0xD0202A);
constexpr Rgba CardBlack = Rgba::Hex(0x1C1C24);
constexpr Rgba Gold = Rgba::Hex(0xC9A23A);
constexpr Rgba White = Rgba::Hex(0xFFFFFF);

// ---- small drawing helpers -------------------------------------------------

Pixmap Glyphs(TextRenderer& text, std::string_view s, int size, bool bold, Rgba colour) {
  TextStyle style;
  style.fontSize = size;
  style.bold = bold;
  style.colour = colour;
  return *text.Render(s, style);
}

// The smallest part of a picture that holds all its ink.
Pixmap TrimToInk(const Pixmap& p) {
  // The bounds start inside out, so the first inked pixel sets all four of them. If x1 is still -1
  // after the scan, the picture had no ink and the result is empty.
  int x0 = p.Width(), y0 = p.Height(), x1 = -1, y1 = -1;
  for (int y = 0; y < p.Height(); ++y) {
    for (int x = 0; x < p.Width(); ++x) {
      if (p.At(x, y).a > 0) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
  }
  if (x1 < 0) {
    return {};
  }
  // Both bounds are inclusive, hence the added 1: ink in columns 3 to 7 gives a width of 5.
  Pixmap out(x1 - x0 + 1, y1 - y0 + 1);
  out.CopyFrom(p, x0, y0, out.Width(), out.Height(), 0, 0);
  return out;
}

// Takes the centre in fractions of a pixel and rounds the top left corner to a whole one. A source
// 25 wide centred on 60 would start at 47.5 and is drawn at 48.
void DrawCentred(Pixmap& target, const Pixmap& source, float cx, float cy, Rgba tint = White) {
  target.Draw(source, static_cast<int>(std::lround(cx - source.Width() / 2.0f)),
              static_cast<int>(std::lround(cy - source.Height() / 2.0f)), tint);
}

// Text with an outline of the given thickness around every glyph, and
// optionally a drop shadow below, trimmed to its ink.
Pixmap Outlined(TextRenderer& text, std::string_view s, int size, Rgba fill, Rgba outline, int thickness,
                int shadow = 0) {
  // The glyphs are rendered once in white and then drawn several times, each time with the tint
  // for shadow, outline or fill.
  const Pixmap inner = TrimToInk(Glyphs(text, s, size, true, White));
  if (inner.Empty()) {
    return {};
  }
  // The outline reaches `thickness` pixels beyond the glyphs, and the extra pixel leaves a clear
  // margin around it. Glyphs 20 wide with thickness 3 get a pad of 4 and a picture 28 wide.
  const int pad = thickness + 1;
  Pixmap out(inner.Width() + 2 * pad, inner.Height() + 2 * pad + shadow);
  if (shadow > 0) {
    out.Draw(inner, pad, pad + shadow, Rgba{0, 0, 0, 110});
  }
  for (int dy = -thickness; dy <= thickness; ++dy) {
    for (int dx = -thickness; dx <= thickness; ++dx) {
      // Keeps the offsets that lie in a disc, which rounds the outline's corners. With thickness 2
      // the limit is 5, so the offset (1, 2) is drawn and (2, 2), at 8, is not; without the added
      // 1 the outline would lose (1, 2) as well.
      if (dx * dx + dy * dy <= thickness * thickness + 1) {
        out.Draw(inner, pad + dx, pad + dy, outline);
      }
    }
  }
  // The fill comes last because the outline copies also cover the inside of the glyphs.
  out.Draw(inner, pad, pad, fill);
  return out;
}

// Scales the three colour channels and keeps alpha. The factor must lie between 0 and 1, or the
// result may not fit a byte; 255 at 0.5 becomes 127, as the cast cuts off the fraction.
Rgba Darker(Rgba c, float f) {
  return Rgba{static_cast<std::uint8_t>(c.r * f), static_cast<std::uint8_t>(c.g * f),
              static_cast<std::uint8_t>(c.b * f), c.a};
}
// Moves each channel the fraction f of its way to 255, keeping alpha: 55 at 0.25 becomes 55 + 50 =
// 105. A channel that is already 255 stays there.
Rgba Lighter(Rgba c, float f) {
  auto up = [f](std::uint8_t v) { return static_cast<std::uint8_t>(v + (255 - v) * f); };
  return Rgba{up(c.r), up(c.g), up(c.b), c.a};
}

// ---- cards -----------------------------------------------------------------

struct CardRank {
  // `letter` becomes the second character of the sprite name, `text` is the index printed on the
  // card, and `picture` selects the framed panel with the crown.
  char letter;
  const char* text;
  bool picture;
};
constexpr std::array<CardRank, 13> Ranks{{{'1', "A", false}, {'2', "2", false}, {'3', "3", false},
                                          {'4', "4", false}, {'5', "5", false}, {'6', "6", false},
                                          {'7', "7", false}, {'8', "8", false}, {'9', "9", false},
                                          {'t', "10", false}, {'j', "J", true}, {'q', "Q", true},
                                          {'k', "K", true}}};
struct CardSuit {
  // `letter` starts the sprite name and `symbol` is rendered as a glyph, so the font needs to
  // carry it; `red` chooses between the two inks.
  char letter;
  const char* symbol;
  bool red;
};
// Deck order: spades, clubs, diamonds, hearts.
constexpr std::array<CardSuit, 4> Suits{{{'s', "♠", false}, {'c', "♣", false}, {'d', "♦", true}, {'h', "♥", true}}};

void PaintCardBase(Pixmap& p) {
  Painter painter(p);
  const float w = static_cast<float>(p.Width());
  const float h = static_cast<float>(p.Height());
  // The shadow is drawn first and the paper covers it except for a sliver along the right and
  // bottom edges, which is why the paper stops short of the picture's full size.
  painter.FillRoundedRect(2, 3, w - 3, h - 3, 10, Rgba{0, 0, 0, 60});  // a faint shadow
  painter.FillRoundedRect(0.5f, 0.5f, w - 2, h - 2, 10, Fill(Rgba::Hex(0xFFFFFF), Rgba::Hex(0xF0EFE9)));
  painter.StrokeRoundedRect(0.5f, 0.5f, w - 2, h - 2, 10, 1.5f, Rgba::Hex(0x8C8C8C));
}

// `top` is the height of the two outer peaks, and the middle one rises a tenth of the crown's
// height above it. For width 34 and top 22 the height is 18.7: the middle peak is at 20.13 and the
// band runs from 31.35 to 40.7.
void PaintCrown(Pixmap& p, float cx, float top, float width, Rgba colour) {
  const float h = width * 0.55f;
  // Entries 1, 3 and 5 are the three peaks, which the loops below pick out for the triangles and
  // the balls on their tips.
  const float xs[] = {cx - width / 2, cx - width / 2, cx - width / 4, cx, cx + width / 4, cx + width / 2,
                      cx + width / 2};
  const float ys[] = {top + h, top, top + h * 0.5f, top - h * 0.1f, top + h * 0.5f, top, top + h};
  // Not convex as a whole: paint it as three convex pieces.
  Painter painter(p);
  const float bx[] = {cx - width / 2, cx + width / 2, cx + width / 2, cx - width / 2};
  const float by[] = {top + h * 0.5f, top + h * 0.5f, top + h, top + h};
  painter.FillConvexPolygon(bx, by, 4, colour);
  for (int i = 0; i < 3; ++i) {
    const int peak = 1 + i * 2;
    // The outer triangles have a vertical outer side, so the crown does not grow wider than its
    // band; the middle one spreads a quarter of the width to both sides.
    const float px[] = {xs[peak] - (i == 0 ? 0 : width / 4), xs[peak], xs[peak] + (i == 2 ? 0 : width / 4)};
    // The feet lie at 0.55 of the height, a little below the band's upper edge at 0.5. The overlap
    // keeps a seam from showing between the pieces.
    const float py[] = {top + h * 0.55f, ys[peak], top + h * 0.55f};
    painter.FillConvexPolygon(px, py, 3, colour);
  }
  for (int i : {1, 3, 5}) {
    painter.FillCircle(xs[i], ys[i], width * 0.07f, colour);
  }
}

Pixmap PaintCardFace(TextRenderer& text, const CardRank& rank, const CardSuit& suit) {
  const int w = GeneratedArt::CardWidth;
  const int h = GeneratedArt::CardHeight;
  Pixmap p(w, h);
  PaintCardBase(p);
  const Rgba ink = suit.red ? CardRed : CardBlack;
  Painter painter(p);

  // The panel goes on before the index and the large suit, so that these stay on top wherever they
  // overlap it. The crown is centred on the panel, not on the card.
  if (rank.picture) {
    painter.FillRoundedRect(40, 10, w - 50, h - 22, 8, Fill(Rgba::Hex(0xFFF6DE), Rgba::Hex(0xFBE9C0)));
    painter.StrokeRoundedRect(40, 10, w - 50, h - 22, 8, 2.0f, Gold);
    PaintCrown(p, 40 + (w - 50) / 2.0f, 22, 34, Gold);
  }

  // The index in the top left corner: what a player reads on a fanned hand.
  const bool ten = rank.text[1] != '\0';
  // Just "10" has a second character, and it is set smaller so that two digits take less room in
  // the corner.
  const Pixmap rankGlyphs = TrimToInk(Glyphs(text, rank.text, ten ? 34 : 40, true, ink));
  const Pixmap suitGlyphs = TrimToInk(Glyphs(text, suit.symbol, 30, false, ink));
  // Rank and suit share one centre line, placed so that the wider of the two starts at x = 8. With
  // a rank 24 wide and a suit 20 wide the centre is 20, so the rank starts at 8 and the suit at
  // 10.
  const float indexCentre = 8 + std::max(rankGlyphs.Width(), suitGlyphs.Width()) / 2.0f;
  p.Draw(rankGlyphs, static_cast<int>(std::lround(indexCentre - rankGlyphs.Width() / 2.0f)), 9);
  p.Draw(suitGlyphs, static_cast<int>(std::lround(indexCentre - suitGlyphs.Width() / 2.0f)),
         9 + rankGlyphs.Height() + 6);

  // One large suit in the bottom right corner; the centre stays paper.
  const Pixmap big = TrimToInk(Glyphs(text, suit.symbol, rank.letter == '1' ? 84 : 68, false, ink));
  // Placed from the trimmed size, so the ink ends 12 pixels from the right edge and 14 from the
  // bottom whatever the symbol's shape. The ace's symbol is larger and grows up and to the left
  // from that corner.
  p.Draw(big, w - 12 - big.Width(), h - 14 - big.Height());
  return p;
}

Pixmap PaintCardBack() {
  const int w = GeneratedArt::CardWidth;
  const int h = GeneratedArt::CardHeight;
  Pixmap p(w, h);
  PaintCardBase(p);
  Painter painter(p);
  const float ix = 7, iy = 7, iw = w - 16, ih = h - 16;
  painter.FillRoundedRect(ix, iy, iw, ih, 6, Fill(Rgba::Hex(0xB3202A), Rgba::Hex(0x6E0C12)));
  // A lattice of small diamonds.
  const Rgba lattice = Rgba::Hex(0xE0555C, 110);
  // Rows and columns are 12 apart, and the upper limits keep the diamonds, which reach 4 from
  // their centre, inside the red field.
  for (float cy = iy + 8; cy < iy + ih - 4; cy += 12) {
    // Odd rows start 6 further right, half a step, which gives the lattice its stagger. The first
    // row has (cy - iy) / 12 = 0.67, cut to 0; the second has 1.67, cut to 1, and is shifted.
    for (float cx = ix + 8 + (static_cast<int>((cy - iy) / 12) % 2) * 6; cx < ix + iw - 4; cx += 12) {
      const float xs[] = {cx, cx + 4, cx, cx - 4};
      const float ys[] = {cy - 4, cy, cy + 4, cy};
      painter.FillConvexPolygon(xs, ys, 4, lattice);
    }
  }
  painter.StrokeRoundedRect(ix + 3, iy + 3, iw - 6, ih - 6, 4, 1.5f, Rgba::Hex(0xF3D27A, 200));
  const float cx = w / 2.0f, cy = h / 2.0f;
  // The medallion is painted over the lattice, so the diamonds need no gap in the middle.
  painter.FillCircle(cx, cy, 24, Fill(Rgba::Hex(0x8E1119), Rgba::Hex(0x5A070C)));
  painter.StrokeCircle(cx, cy, 24, 3, Rgba::Hex(0xF3D27A));
  const float xs[] = {cx, cx + 11, cx, cx - 11};
  const float ys[] = {cy - 15, cy, cy + 15, cy};
  painter.FillConvexPolygon(xs, ys, 4, Fill(Rgba::Hex(0xFFE8A0), Rgba::Hex(0xD4A83C)));
  return p;
}

// ---- chips, coins and dice ---------------------------------------------------

constexpr std::array<Rgba, 4> ChipColours{Rgba::Hex(0x2E8B3E), Rgba::Hex(0x1E63C4), Rgba::Hex(0xC62828),
                                          Rgba::Hex(0x6A1B9A)};

// Paints a chip seen from above, from the outside in: glow, shadow, body, edge marks, centre. The
// picture has the same size with or without the glow, because the glowing chip itself is made
// smaller.
Pixmap PaintChip(int size, Rgba colour, bool glow) {
  Pixmap p(size, size);
  Painter painter(p);
  const float c = size / 2.0f;
  // At size 92 the plain chip has radius 44.5 and the glowing one 46 - 6.44 = 39.56. The glow's
  // rings, with radii from 45.5 down to 40.5, fit into the space this frees.
  const float r = glow ? c - size * 0.07f : c - 1.5f;
  if (glow) {
    for (int i = 0; i < 6; ++i) {
      // The rings fade inwards: alpha falls by 32 a ring, from 200 at the rim to 40 next to the
      // chip.
      painter.StrokeCircle(c, c, c - 0.5f - i, 1.2f, Rgba::Hex(0xFFE066, static_cast<std::uint8_t>(200 - i * 32)));
    }
  }
  painter.FillCircle(c, c + 1, r, Rgba{0, 0, 0, 70});
  painter.FillCircle(c, c, r, Fill(Lighter(colour, 0.15f), Darker(colour, 0.8f)));
  for (int k = 0; k < 6; ++k) {
    // Six white marks of 24 degrees, one every 60: 8 to 32, 68 to 92 and so on up to 308 to 332.
    painter.FillRingSector(c, c, r * 0.72f, r * 0.97f, k * 60.0f + 8, k * 60.0f + 32, Rgba::Hex(0xFFFFFF, 235));
  }
  // The centre disc ends at 0.62 of the radius and the marks begin at 0.72, so a band of the body
  // colour stays visible between them.
  painter.FillCircle(c, c, r * 0.62f, Fill(Lighter(colour, 0.35f), colour));
  painter.StrokeCircle(c, c, r * 0.62f, std::max(1.0f, size / 40.0f), Rgba::Hex(0xFFFFFF, 200));
  painter.StrokeCircle(c, c, r, std::max(1.0f, size / 44.0f), Darker(colour, 0.55f));
  return p;
}

Pixmap PaintCoin(int size, bool red) {
  Pixmap p(size, size);
  Painter painter(p);
  const float c = size / 2.0f;
  const Rgba face = red ? Rgba::Hex(0xD32F2F) : Rgba::Hex(0xF5F5F0);
  // The shadow is as large as the coin and one pixel lower, so a thin crescent is left of it. At
  // size 40 its lower edge is at 21 + 18.5 = 39.5, still inside the picture.
  painter.FillCircle(c, c + 1, c - 1.5f, Rgba{0, 0, 0, 80});
  painter.FillCircle(c, c, c - 1.5f, Fill(Lighter(face, 0.25f), Darker(face, 0.85f)));
  painter.StrokeCircle(c, c, c - 1.5f, 1.5f, red ? Rgba::Hex(0x7F1010) : Rgba::Hex(0x9E9E9E));
  painter.StrokeCircle(c, c, c * 0.6f, 1.2f, red ? Rgba::Hex(0xFF8A80) : Rgba::Hex(0xBDBDBD));
  return p;
}

// A history cell: a disc in four quarters, white quarters for white coins.
Pixmap PaintResultCell(int size, int whites) {
  Pixmap p(size, size);
  Painter painter(p);
  const float c = size / 2.0f;
  for (int q = 0; q < 4; ++q) {
    // The first `whites` quarters are white and the rest red: 3 gives three white quarters and one
    // red, 0 a wholly red disc, 4 a wholly white one.
    const Rgba colour = q < whites ? Rgba::Hex(0xF5F5F0) : Rgba::Hex(0xD32F2F);
    // An inner radius of 0 turns the ring sector into a full slice that reaches the centre.
    painter.FillRingSector(c, c, 0, c - 1, q * 90.0f, q * 90.0f + 90.0f, colour);
  }
  painter.StrokeCircle(c, c, c - 1, 1.2f, Rgba::Hex(0x3E2723));
  return p;
}

Pixmap PaintDie(int value) {
  const int s = GeneratedArt::DieSize;
  Pixmap p(s, s);
  Painter painter(p);
  painter.FillRoundedRect(1.5f, 2.5f, s - 3, s - 3, 12, Rgba{0, 0, 0, 70});
  painter.FillRoundedRect(0.5f, 0.5f, s - 3, s - 3, 12, Fill(Rgba::Hex(0xFFFFFF), Rgba::Hex(0xE4E2DC)));
  painter.StrokeRoundedRect(0.5f, 0.5f, s - 3, s - 3, 12, 1.5f, Rgba::Hex(0x9E9E9E));
  // The pips stand at a quarter, half and three quarters of the face. The face is s - 3 wide and
  // starts at 0.5, so they are measured from it and not from the whole picture, which also holds
  // the shadow.
  const float a = (s - 3) * 0.25f + 0.5f, m = (s - 3) * 0.5f + 0.5f, b = (s - 3) * 0.75f + 0.5f;
  std::vector<std::pair<float, float>> pips;
  switch (value) {
    case 1: pips = {{m, m}}; break;
    case 2: pips = {{a, a}, {b, b}}; break;
    case 3: pips = {{a, a}, {m, m}, {b, b}}; break;
    case 4: pips = {{a, a}, {b, a}, {a, b}, {b, b}}; break;
    case 5: pips = {{a, a}, {b, a}, {m, m}, {a, b}, {b, b}}; break;
    // Six pips stand for 6 and for any value outside 1 to 5, so a wrong value still gives a
    // picture.
    default: pips = {{a, a}, {b, a}, {a, m}, {b, m}, {a, b}, {b, b}}; break;
  }
  // One and four are red on the dice of this game.
  const Rgba pip = value == 1 || value == 4 ? Rgba::Hex(0xD32F2F) : Rgba::Hex(0x212121);
  const float radius = value == 1 ? 10.0f : 6.0f;
  for (auto [x, y] : pips) {
    painter.FillCircle(x, y, radius, Fill(Lighter(pip, 0.2f), pip));
  }
  return p;
}

// ---- badges and interface pieces ------------------------------------------------

Pixmap PaintBadge(TextRenderer& text, const char* caption, int tone) {
  // Pairs of colours for the badge's fill, orange, grey and blue, picked by `tone`. The index is
  // used as given, so a tone must be 0, 1 or 2.
  static constexpr std::array<std::pair<Rgba, Rgba>, 3> tones{{
      {Rgba::Hex(0xFFC940), Rgba::Hex(0xE07800)},
      {Rgba::Hex(0x8A9BA6), Rgba::Hex(0x465A65)},
      {Rgba::Hex(0x4FA8F0), Rgba::Hex(0x1558B0)},
  }};
  const Pixmap label = Outlined(text, caption, 22, White, Rgba{40, 20, 0, 200}, 2, 1);
  const int h = 44;
  // The caption decides the width, which is why the label is made first. A label 90 wide gives a
  // badge of 124; a very short one gives the minimum of 52, so the badge stays wider than its
  // height of 44.
  const int w = std::max(h + 8, label.Width() + 34);
  Pixmap p(w, h);
  Painter painter(p);
  painter.FillRoundedRect(0.5f, 1.5f, w - 1, h - 2, (h - 2) / 2.0f, Rgba{0, 0, 0, 90});
  // A corner radius of half the height makes the two ends full half circles.
  painter.FillRoundedRect(0.5f, 0.5f, w - 1, h - 3, (h - 3) / 2.0f, Fill(tones[tone].first, tones[tone].second));
  painter.FillRoundedRect(6, 3, w - 12, (h - 3) / 2.0f - 2, (h - 3) / 4.0f, Rgba{255, 255, 255, 50});
  painter.StrokeRoundedRect(0.5f, 0.5f, w - 1, h - 3, (h - 3) / 2.0f, 2, Rgba{255, 255, 255, 160});
  // Centred on the body, h - 3 high, and not on the whole picture, whose last rows belong to the
  // shadow.
  DrawCentred(p, label, w / 2.0f, (h - 3) / 2.0f);
  return p;
}

Pixmap PaintButton(Rgba colour) {
  const int w = 160, h = 60;
  Pixmap p(w, h);
  Painter painter(p);
  // The dark copy ends at 59.5 and the face drawn over it at 55.5, which leaves a lip of 4 pixels
  // below the button.
  painter.FillRoundedRect(0.5f, 3.5f, w - 1, h - 4, 16, Darker(colour, 0.5f));
  painter.FillRoundedRect(0.5f, 0.5f, w - 1, h - 5, 16, Fill(Lighter(colour, 0.2f), Darker(colour, 0.85f)));
  painter.FillRoundedRect(5, 3, w - 10, (h - 5) / 2.0f - 2, 12, Rgba{255, 255, 255, 55});
  painter.StrokeRoundedRect(0.5f, 0.5f, w - 1, h - 5, 16, 1.5f, Darker(colour, 0.6f));
  return p;
}

// A square of 96 with corners of radius 18, meant for stretching: the borders of 28 given in
// BuildUi take in the whole corners and leave 40 pixels in the middle.
Pixmap PaintPanel(Fill fill, Rgba stroke, float strokeWidth) {
  const int s = 96;
  Pixmap p(s, s);
  Painter painter(p);
  painter.FillRoundedRect(0.5f, 0.5f, s - 1, s - 1, 18, fill);
  painter.StrokeRoundedRect(0.5f, 0.5f, s - 1, s - 1, 18, strokeWidth, stroke);
  return p;
}

Pixmap PaintGlow(int size, Rgba colour) {
  Pixmap p(size, size);
  const float c = size / 2.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Distance from the centre as a fraction of the radius, measured at the middle of the pixel
      // so that the glow is symmetrical. It exceeds 1 in the picture's corners, where the clamp
      // below gives full transparency.
      const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
      const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      // Squaring makes the glow fall off softly towards its edge: halfway out, an alpha of 255
      // becomes 255 x 0.25, cut to 63.
      p.Set(x, y, colour.WithAlpha(static_cast<std::uint8_t>(colour.a * a * a)));
    }
  }
  return p;
}

}  // namespace

// ---- the atlases -----------------------------------------------------------------

const ArtAtlas* ArtSet::Find(std::string_view atlas) const {
  // The name must match exactly, and an unknown one gives null. The set keeps ownership, so the
  // pointer must not outlive the set's hold on the atlas.
  for (const auto& a : atlases) {
    if (a->Name() == atlas) {
      return a.get();
    }
  }
  return nullptr;
}

std::vector<std::string> GeneratedArt::CardSpriteNames() {
  std::vector<std::string> names;
  // Walks suits and ranks in the same nested order as BuildCards, so both give the same 53 names:
  // "s1", "s2" and so on to "hk", then the back.
  for (const CardSuit& suit : Suits) {
    for (const CardRank& rank : Ranks) {
      // The braces make a string of these two characters; parentheses would ask for a repeated
      // character instead.
      names.push_back(std::string{suit.letter, rank.letter});
    }
  }
  names.emplace_back("back_card");
  return names;
}

const std::vector<GeneratedArt::Badge>& GeneratedArt::Badges() {
  // Built at the first call and shared afterwards. The language guards this first construction,
  // which matters because BuildBadges runs on a worker thread. An entry holds the sprite's name,
  // the caption painted on it and the tone, an index into PaintBadge's colours.
  static const std::vector<Badge> badges = {
      // Seat actions.
      {"bo_luot", "Bỏ lượt", 1}, {"dang_xem", "Đang xem", 2}, {"san_sang", "Sẵn sàng", 0},
      {"dang_xep", "Đang xếp", 2}, {"xep_xong", "Xếp xong", 0}, {"to", "Tố", 0}, {"theo", "Theo", 2},
      {"up_bo", "Úp bỏ", 1}, {"bao_sam", "Báo sâm", 0}, {"huy_sam", "Hủy sâm", 1},
      // Finishing places and results.
      {"nhat", "Nhất", 0}, {"nhi", "Nhì", 0}, {"ba", "Ba", 2}, {"bet", "Bét", 1}, {"toi_trang", "Tới trắng", 0},
      {"thua", "Thua", 1}, {"cong", "Cóng", 1}, {"hoa", "Hòa", 2}, {"thang", "Thắng", 0},
      {"thang_sam", "Thắng sâm", 0}, {"thua_sam", "Thua sâm", 1}, {"u", "Ù", 0}, {"u_khan", "Ù khan", 0},
      {"den_lang", "Đền làng", 1}, {"mom", "Móm", 1},
      // Row results and sweeps.
      {"binh_lung", "Binh lủng", 1}, {"sap_ca_3_chi", "Sập 3 chi", 1}, {"sap_ca_lang", "Sập làng", 1},
      {"thang_ca_3_chi", "Bắt sập 3 chi", 0}, {"thang_ca_lang", "Bắt sập làng", 0},
      // Hand kinds and row banners.
      {"mau_thau", "Mậu thầu", 2}, {"doi", "Đôi", 2}, {"thu", "Thú", 2}, {"sam_co", "Sám cô", 2},
      {"sanh", "Sảnh", 2}, {"thung", "Thùng", 2}, {"cu_lu", "Cù lũ", 2}, {"tu_quy", "Tứ quý", 0},
      {"thung_pha_sanh", "Thùng phá sảnh", 0}, {"sochi1", "Chi 1", 2}, {"sochi2", "Chi 2", 2},
      {"sochi3", "Chi 3", 2}, {"sochiat", "Chi át", 0},
      // Instant wins.
      {"rong_cuon", "Rồng cuốn", 0}, {"sanh_rong", "Sảnh rồng", 0}, {"13_cay_dong_mau", "13 cây đồng màu", 0},
      {"12_cay_dong_mau", "12 cây đồng màu", 0}, {"5_doi_xam", "5 đôi 1 sám", 0},
      {"luc_phe_bon", "Lục phế bôn", 0}, {"3_cai_thung", "3 cái thùng", 0}, {"3_cai_sanh", "3 cái sảnh", 0},
      {"mau_binh", "Mậu binh", 0},
      // Three-card hand kinds.
      {"sap", "Sáp", 0}, {"lieng", "Liêng", 0}, {"anh", "Ảnh", 0},
      // Phases of a round.
      {"text_datcuoc", "Đặt cược", 2}, {"text_thichuong", "Thi chương", 2}, {"text_nambai", "Nặn bài", 2},
      {"text_ketthucvan", "Kết thúc ván", 2}, {"text_chocaican", "Chờ cái cân", 2}, {"text_cancua", "Cân cửa", 2},
      {"text_caican", "Cái cân", 2},
  };
  return badges;
}

std::shared_ptr<ArtAtlas> GeneratedArt::BuildCards(TextRenderer& text) {
  AtlasBuilder builder(CardAtlas);
  for (const CardSuit& suit : Suits) {
    for (const CardRank& rank : Ranks) {
      // The sprite name is the suit's letter and then the rank's, so the ten of hearts is "ht" and
      // the ace of spades "s1".
      builder.Add(std::string{suit.letter, rank.letter}, PaintCardFace(text, rank, suit));
    }
  }
  builder.Add("back_card", PaintCardBack());
  return builder.Build();
}

// Nothing here draws text. The renderer is a parameter because the tables in Build and Paint hold
// functions of this one signature.
std::shared_ptr<ArtAtlas> GeneratedArt::BuildChips(TextRenderer& text) {
  AtlasBuilder builder(ChipAtlas);
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    // Each colour gives three sprites: a small chip, a large one and the large one with a glow.
    // The last two are both 92 pixels in size, so one can replace the other without a change of
    // layout.
    builder.Add("chip" + n + "_nho", PaintChip(44, ChipColours[i], false));
    builder.Add("chip" + n, PaintChip(92, ChipColours[i], false));
    builder.Add("chip" + n + "_on", PaintChip(92, ChipColours[i], true));
  }
  builder.Add("coin_red", PaintCoin(40, true));
  builder.Add("coin_white", PaintCoin(40, false));
  // The second argument counts the white quarters, also for the names with "do": "3do_ls" has one
  // white quarter and so three red ones.
  builder.Add("trang_ls", PaintResultCell(24, 4));
  builder.Add("3trang_ls", PaintResultCell(24, 3));
  builder.Add("2trang_ls", PaintResultCell(24, 2));
  builder.Add("3do_ls", PaintResultCell(24, 1));
  builder.Add("do_ls", PaintResultCell(24, 0));
  {
    Pixmap plate(220, 220);
    Painter painter(plate);
    // The shadow's lower edge is at 112 + 108 = 220, exactly the picture's height.
    painter.FillCircle(110, 112, 108, Rgba{0, 0, 0, 80});
    painter.FillCircle(110, 110, 108, Fill(Rgba::Hex(0xFFFFFF), Rgba::Hex(0xD9D6CC)));
    painter.StrokeCircle(110, 110, 86, 2, Rgba::Hex(0xC9A23A));
    // The painter draws into this pixmap, so all drawing has to be done before the pixmap is moved
    // into the builder.
    builder.Add("plate", std::move(plate));
  }
  {
    Pixmap bowl(200, 200);
    Painter painter(bowl);
    // Circles of falling size, each over the one before: shadow, body, rim, inner line and knob.
    // The order matters, as the body would hide the details if it came later.
    painter.FillCircle(100, 103, 96, Rgba{0, 0, 0, 90});
    painter.FillCircle(100, 100, 96, Fill(Rgba::Hex(0xE0B44C), Rgba::Hex(0x8A5A12)));
    painter.StrokeCircle(100, 100, 96, 3, Rgba::Hex(0x5D3A06));
    painter.StrokeCircle(100, 100, 70, 2, Rgba::Hex(0xFFE08A, 180));
    painter.FillCircle(100, 100, 18, Fill(Rgba::Hex(0xFFE8A0), Rgba::Hex(0xB07A1E)));
    builder.Add("bowl", std::move(bowl));
  }
  (void)text;
  return builder.Build();
}

std::shared_ptr<ArtAtlas> GeneratedArt::BuildDice() {
  AtlasBuilder builder(DiceAtlas);
  for (int v = 1; v <= 6; ++v) {
    // The digit atlas also has sprites named "1" to "6", so a face is identified by its atlas and
    // name together.
    builder.Add(std::to_string(v), PaintDie(v));
  }
  return builder.Build();
}

std::shared_ptr<ArtAtlas> GeneratedArt::BuildDigits(TextRenderer& text) {
  AtlasBuilder builder(DigitAtlas);
  // Countdown and point digits: white on a dark outline.
  for (int n = 0; n <= 99; ++n) {
    builder.Add(std::to_string(n), Outlined(text, std::to_string(n), 44, White, Rgba::Hex(0x3A2600), 3, 2));
  }
  // Gold change characters: "cong" for a gain (gold), "tru" for a loss.
  struct Tone {
    const char* prefix;
    Rgba fill;
    Rgba outline;
    const char* sign;
  };
  // Each tone gives 16 sprites: the sign under the bare prefix, 14 characters and the full stop.
  // Together with the 100 numbers the atlas holds 132.
  for (const Tone& tone : {Tone{"cong", Rgba::Hex(0xFFD54A), Rgba::Hex(0x5A3500), "+"},
                           Tone{"tru", Rgba::Hex(0xFF6B6B), Rgba::Hex(0x4A0A0A), "-"}}) {
    const std::string prefix = tone.prefix;
    builder.Add(prefix, Outlined(text, tone.sign, 36, tone.fill, tone.outline, 2, 1));
    for (char c : std::string("0123456789,KMB")) {
      // The character itself ends the name, as in "cong5" or "truK". Each picture is trimmed to
      // its own ink and so keeps no baseline; whoever sets these in a row has to place the low
      // comma and full stop.
      builder.Add(prefix + c, Outlined(text, std::string(1, c), 36, tone.fill, tone.outline, 2, 1));
    }
    // The full stop is the one character whose name is spelled out, giving "congcham" and
    // "trucham".
    builder.Add(prefix + "cham", Outlined(text, ".", 36, tone.fill, tone.outline, 2, 1));
  }
  return builder.Build();
}

std::shared_ptr<ArtAtlas> GeneratedArt::BuildBadges(TextRenderer& text) {
  AtlasBuilder builder(BadgeAtlas);
  for (const Badge& badge : Badges()) {
    // Names, captions and tones come straight from Badges, so a new entry there gets its sprite
    // without a change here.
    builder.Add(badge.name, PaintBadge(text, badge.caption, badge.tone));
  }
  return builder.Build();
}

std::shared_ptr<ArtAtlas> GeneratedArt::BuildUi(TextRenderer& text) {
  AtlasBuilder builder(UiAtlas);
  const struct {
    const char* name;
    std::uint32_t colour;
  } buttons[] = {{"btn_green", 0x2FA84F}, {"btn_orange", 0xF08A1C}, {"btn_blue", 0x2C7BE5},
                 {"btn_red", 0xD83A3A},   {"btn_grey", 0x7D8A93},   {"btn_yellow", 0xF2C230}};
  for (const auto& b : buttons) {
    // The trailing numbers are nine-slice borders. They are larger than the button's corner radius
    // of 16, so the rounded corners stay out of the part that stretches.
    builder.Add(b.name, PaintButton(Rgba::Hex(b.colour)), 22, 22, 22, 26);
  }
  builder.Add("panel", PaintPanel(Fill(Rgba::Hex(0xFDF8EE), Rgba::Hex(0xF0E4CA)), Rgba::Hex(0xB08D57), 3), 28, 28,
              28, 28);
  builder.Add("panel_dark",
              PaintPanel(Fill(Rgba::Hex(0x13233A, 225), Rgba::Hex(0x0B1424, 225)), Rgba::Hex(0x6C8CBA, 210), 2), 28,
              28, 28, 28);
  {
    Pixmap header(160, 48);
    Painter painter(header);
    // Radius 14 fits inside the borders of 20, and the 48 pixels of height leave a strip of 8
    // between them to stretch.
    painter.FillRoundedRect(0.5f, 0.5f, 159, 47, 14, Fill(Rgba::Hex(0xF7D774), Rgba::Hex(0xC08A1E)));
    painter.StrokeRoundedRect(0.5f, 0.5f, 159, 47, 14, 1.5f, Rgba::Hex(0x7A5410));
    builder.Add("panel_header", std::move(header), 20, 20, 20, 20);
  }
  {
    Pixmap input(96, 44);
    Painter painter(input);
    painter.FillRoundedRect(0.5f, 0.5f, 95, 43, 10, Rgba::Hex(0xFFFFFF));
    painter.StrokeRoundedRect(0.5f, 0.5f, 95, 43, 10, 1.5f, Rgba::Hex(0x9E9E9E));
    builder.Add("input_field", std::move(input), 16, 16, 16, 16);
  }
  // A plain white square, which takes on a multiplied tint unchanged; the circle, the timer ring
  // and the card frame below are white too.
  builder.Add("white", Pixmap(8, 8, White));
  {
    Pixmap circle(64, 64);
    // The temporary painter is gone at the end of this statement, before the pixmap is moved.
    // Radius 31.5 leaves half a pixel at the edge for smoothing.
    Painter(circle).FillCircle(32, 32, 31.5f, White);
    builder.Add("circle", std::move(circle));
  }
  {
    Pixmap frame(104, 104);
    Painter painter(frame);
    painter.StrokeCircle(52, 52, 51, 5, Rgba::Hex(0xE8C15A));
    painter.StrokeCircle(52, 52, 46, 1.5f, Rgba::Hex(0x7A5410));
    builder.Add("avatar_frame", std::move(frame));
  }
  {
    Pixmap avatar(96, 96);
    Painter painter(avatar);
    painter.FillCircle(48, 48, 47.5f, Fill(Rgba::Hex(0x90A4AE), Rgba::Hex(0x546E7A)));
    painter.FillCircle(48, 38, 17, Rgba::Hex(0xECEFF1));
    // The shoulders reach down to 86 + 24 = 110, past the picture's height of 96, so their lower
    // part is cut off.
    painter.FillEllipse(48, 86, 30, 24, Rgba::Hex(0xECEFF1));
    builder.Add("avatar_default", std::move(avatar));
  }
  {
    Pixmap ring(112, 112);
    Painter(ring).StrokeCircle(56, 56, 55, 7, White);
    builder.Add("timer_ring", std::move(ring));
  }
  {
    Pixmap close(48, 48);
    Painter painter(close);
    painter.FillCircle(24, 24, 23, Fill(Rgba::Hex(0xF05454), Rgba::Hex(0xB71C1C)));
    painter.StrokeCircle(24, 24, 23, 2, Rgba::Hex(0xFFFFFF, 220));
    // Two crossing bars: sign 1 runs from the top left to the bottom right, sign -1 from the
    // bottom left to the top right.
    for (float sign : {1.0f, -1.0f}) {
      const float d = 9, t = 2.6f;
      // The bar's middle line runs between points 9 away from the centre on both axes. The factor
      // 0.7 is about one over the square root of two, so the corners lie some 2.6 to either side
      // of that line. The sign in the offsets keeps the corners in the same turning direction for
      // both bars.
      const float xs[] = {24 - d - t * sign * 0.7f, 24 - d + t * sign * 0.7f, 24 + d + t * sign * 0.7f,
                          24 + d - t * sign * 0.7f};
      const float ys[] = {24 - d * sign + t * 0.7f, 24 - d * sign - t * 0.7f, 24 + d * sign - t * 0.7f,
                          24 + d * sign + t * 0.7f};
      painter.FillConvexPolygon(xs, ys, 4, White);
    }
    builder.Add("btn_close", std::move(close));
  }
  for (bool on : {true, false}) {
    Pixmap toggle(64, 32);
    Painter painter(toggle);
    painter.FillRoundedRect(0.5f, 0.5f, 63, 31, 15.5f, on ? Rgba::Hex(0x2FA84F) : Rgba::Hex(0x90A4AE));
    // The two knob positions mirror each other about the middle, 16.5 + 47.5 = 64, and both
    // pictures share one size.
    painter.FillCircle(on ? 47.5f : 16.5f, 16, 12.5f, White);
    builder.Add(on ? "toggle_on" : "toggle_off", std::move(toggle));
  }
  {
    Pixmap track(96, 16);
    Painter(track).FillRoundedRect(0.5f, 0.5f, 95, 15, 7.5f, Rgba::Hex(0x263238, 200));
    // Borders of 8 at the left and right hold the round ends of radius 7.5, so the bar stretches
    // in length without distorting them. The fill below has the same size, shape and borders and
    // so lies exactly over the track.
    builder.Add("slider_bg", std::move(track), 8, 0, 8, 0);
    Pixmap fill(96, 16);
    Painter(fill).FillRoundedRect(0.5f, 0.5f, 95, 15, 7.5f, Fill(Rgba::Hex(0x7EE08F), Rgba::Hex(0x2FA84F)));
    builder.Add("slider_fill", std::move(fill), 8, 0, 8, 0);
    Pixmap knob(32, 32);
    Painter painter(knob);
    painter.FillCircle(16, 17, 14.5f, Rgba{0, 0, 0, 80});
    painter.FillCircle(16, 16, 14.5f, Fill(Rgba::Hex(0xFFFFFF), Rgba::Hex(0xD0D0D0)));
    builder.Add("slider_knob", std::move(knob));
  }
  builder.Add("highlight", PaintGlow(128, Rgba::Hex(0xFFE066)));
  {
    Pixmap arrow(32, 24);
    // The third point lies lowest, and y grows downwards, so the arrow points down.
    const float xs[] = {2, 30, 16};
    const float ys[] = {2, 2, 22};
    Painter(arrow).FillConvexPolygon(xs, ys, 3, Fill(Rgba::Hex(0xFFE066), Rgba::Hex(0xF0A020)));
    builder.Add("arrow", std::move(arrow));
  }
  {
    // A marker of the card that was lifted or suggested.
    Pixmap frame(GeneratedArt::CardWidth + 8, GeneratedArt::CardHeight + 8);
    // The picture is 8 pixels larger than a card both ways, which leaves 4 on each side when it is
    // centred on one. The inside stays transparent, so the card shows through.
    Painter(frame).StrokeRoundedRect(0.5f, 0.5f, frame.Width() - 1, frame.Height() - 1, 13, 4, White);
    builder.Add("card_frame", std::move(frame));
  }
  (void)text;
  return builder.Build();
}

std::shared_ptr<ArtAtlas> GeneratedArt::BuildTable() {
  const int w = 1280, h = 720;
  Pixmap p(w, h);
  Painter painter(p);
  painter.FillRoundedRect(0, 0, w, h, 0, Fill(Rgba::Hex(0x14283A), Rgba::Hex(0x08121E)));
  // The table's centre lies 20 pixels below the picture's, at y = 380.
  const float cx = w / 2.0f, cy = h / 2.0f + 20;
  painter.FillEllipse(cx, cy + 10, 600, 288, Rgba{0, 0, 0, 110});
  // Ellipses of falling size build the table from the outside in. At the far left and right the
  // outer rim shows for 600 - 584 = 16 pixels and the inner one for 584 - 560 = 24 before the felt
  // begins.
  painter.FillEllipse(cx, cy, 600, 284, Fill(Rgba::Hex(0x8A5A2B), Rgba::Hex(0x4E2F12)));
  painter.FillEllipse(cx, cy, 584, 268, Fill(Rgba::Hex(0xC08A4A), Rgba::Hex(0x6B4218)));
  painter.FillEllipse(cx, cy, 560, 246, Fill(Rgba::Hex(0x23804A), Rgba::Hex(0x0F5530)));
  // The grain goes over the finished surfaces but before the line, which therefore stays even.
  painter.Grain(3, 7);
  // A thin line marks the playing area.
  {
    // The box limits where the distance is worked out, so it has to contain the whole line: the
    // half axes of 470 and 190 fit within 500 and 210.
    painter.FillDistance(static_cast<int>(cx - 500), static_cast<int>(cy - 210), static_cast<int>(cx + 500),
                         static_cast<int>(cy + 210), 0, 1,
                         [&](float px, float py) {
                           const float nx = (px - cx) / 470.0f, ny = (py - cy) / 190.0f;
                           const float k = std::hypot(nx, ny);
                           // Negative values lie inside the line. k is 1 on the ellipse, and the
                           // factor 190 turns its deviation into pixels along the short axis: the
                           // line is 1.6 pixels thick at the top and bottom, and nearly 4 at the
                           // far left and right.
                           return std::fabs(k - 1.0f) * 190.0f - 0.8f;
                         },
                         Rgba{255, 255, 255, 22});
  }
  AtlasBuilder builder(TableAtlas, 2048);
  builder.Add("table_bg", std::move(p));
  return builder.Build();
}

ArtSet GeneratedArt::Build(TextRenderer& text) {
  // One worker per atlas, each with its own text renderer (fonts are not
  // shared between threads); the cards, the largest, are painted here.
  using Painter = std::shared_ptr<ArtAtlas> (*)(TextRenderer&);
  // The order here is the order of the atlases in the finished set. The lambdas capture nothing,
  // so they convert to the plain function pointer and adapt the two painters that take no
  // renderer.
  static constexpr Painter painters[] = {
      &GeneratedArt::BuildCards,  &GeneratedArt::BuildChips, [](TextRenderer&) { return BuildDice(); },
      &GeneratedArt::BuildDigits, &GeneratedArt::BuildBadges, &GeneratedArt::BuildUi,
      [](TextRenderer&) { return BuildTable(); },
  };
  constexpr std::size_t count = std::size(painters);
  std::vector<std::future<std::shared_ptr<ArtAtlas>>> workers;
  workers.reserve(count - 1);
  const FontFiles files = text.Files();
  for (std::size_t i = 1; i < count; ++i) {
    // The font files are captured by value, so a worker does not read the caller's renderer, which
    // the calling thread is using for the cards at the same time.
    workers.push_back(std::async(std::launch::async, [files, painter = painters[i]] {
      TextRenderer own(files, 4u * 1024u * 1024u);
      return painter(own);
    }));
  }
  ArtSet set;
  set.atlases.push_back(painters[0](text));
  // The futures are read in the order they were started, so the set's order does not depend on
  // which worker ends first. get also rethrows an exception from its worker.
  for (auto& worker : workers) set.atlases.push_back(worker.get());
  return set;
}

void GeneratedArt::Paint(const FontFiles& fonts, int workerCount,
                         const std::function<void(std::shared_ptr<ArtAtlas>)>& take) {
  // Longest to paint first, so that the last worker to finish is not the
  // one that started the cards late.
  using Painter = std::shared_ptr<ArtAtlas> (*)(TextRenderer&);
  static constexpr Painter painters[] = {
      &GeneratedArt::BuildCards,
      [](TextRenderer&) { return BuildTable(); },
      &GeneratedArt::BuildDigits,
      &GeneratedArt::BuildBadges,
      &GeneratedArt::BuildChips,
      &GeneratedArt::BuildUi,
      [](TextRenderer&) { return BuildDice(); },
  };
  // Ties the table to AtlasCount, which sizes `done` and bounds both the workers' claims and the
  // delivery loop.
  static_assert(std::size(painters) == AtlasCount);
  // This lock guards `next`, `done` and `failure`, the state shared by the workers and the calling
  // thread.
  std::mutex lock;
  std::condition_variable painted;
  std::vector<std::shared_ptr<ArtAtlas>> done(AtlasCount);
  std::size_t next = 0;
  std::exception_ptr failure;
  const auto work = [&] {
    try {
      // Created inside the try block, so a renderer that fails to start is reported like a failure
      // in painting.
      TextRenderer own(fonts, 4u * 1024u * 1024u);
      for (;;) {
        std::size_t i;
        {
          const std::lock_guard<std::mutex> hold(lock);
          // After a failure no further atlas is begun, though workers in the middle of one finish
          // it.
          if (next == AtlasCount || failure) return;
          i = next++;
        }
        // Painted without the lock held, or the workers would run one after another.
        std::shared_ptr<ArtAtlas> atlas = painters[i](own);
        const std::lock_guard<std::mutex> hold(lock);
        done[i] = std::move(atlas);
        painted.notify_all();
      }
    } catch (...) {
      // Out of memory, most likely: the waiting thread rethrows it.
      const std::lock_guard<std::mutex> hold(lock);
      // The first failure is kept; later ones are dropped, as one exception can be rethrown.
      if (!failure) failure = std::current_exception();
      painted.notify_all();
    }
  };
  // Declared after the shared state and so destroyed before it. Should `take` throw, the futures'
  // destructors wait for the workers while the lock and the vectors still exist.
  std::vector<std::future<void>> workers;
  // At least one worker, or the loop below would wait for ever, and no more than there are
  // atlases: 0 becomes 1 and 16 becomes 7.
  const int count = std::clamp(workerCount, 1, static_cast<int>(AtlasCount));
  for (int w = 0; w < count; ++w) workers.push_back(std::async(std::launch::async, work));
  for (std::size_t i = 0; i < AtlasCount; ++i) {
    std::shared_ptr<ArtAtlas> atlas;
    {
      std::unique_lock<std::mutex> hold(lock);
      // Waits for atlas i in particular, so `take` gets them in the table's order. Atlases that
      // finish early stay in `done` until their turn.
      painted.wait(hold, [&] { return done[i] != nullptr || failure != nullptr; });
      if (failure) break;
      // Moved out, so that `done` does not keep the atlas alive after `take` has dealt with it.
      atlas = std::move(done[i]);
    }
    // Called on the calling thread with the lock released, so the workers go on painting while an
    // atlas is being handled.
    take(std::move(atlas));
  }
  // Once the workers have ended nothing else writes `failure`, so it is read below without the
  // lock.
  for (auto& worker : workers) worker.get();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace Orvane::Engine::Sdl

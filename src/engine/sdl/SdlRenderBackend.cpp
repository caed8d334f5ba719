// Sections: helpers; QuadEmitter (the pieces of one item); frame
// comparison and region redraw (Render, DrawRegion); images (DrawImage);
// texts (PrepareText, DrawText); cached shapes (rotated copies, panels);
// forgetting unused textures.
#include "engine/sdl/SdlRenderBackend.h"

#include <SDL.h>
#include <malloc.h>

#include <array>
#include <cmath>
#include <cstring>

#include "engine/EngineLog.h"
#include "engine/Node.h"
#include "engine/controls/Image.h"
#include "engine/controls/Text.h"
#include "engine/sdl/SdlTextMeasurer.h"
#include "engine/sdl/SdlTexture.h"

namespace Orvane::Engine::Sdl {

namespace {

constexpr float Pi = 3.14159265358979323846f;

// Copying the bytes is the defined way to read a float's bits; a pointer cast would break the
// aliasing rules.
std::uint32_t FloatBits(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// Clamping comes first, so a value outside 0..1 cannot wrap round in the byte; 0.5 becomes 128.
std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The point where a ray from inside (or on the edge of) a rectangle leaves it.
Vector2 RayToEdge(const Rect& r, Vector2 from, float angle) {
  const float dx = std::cos(angle);
  const float dy = std::sin(angle);
  // Becomes the shortest way along the ray to a side it is heading for. An axis along which the
  // ray hardly moves is skipped, since dividing by it would blow up. From (5, 5) in a 10 x 10
  // rectangle at the origin, angle 0 meets the right side after 5 and gives (10, 5).
  float t = 1e30f;
  if (dx > 1e-6f) t = std::min(t, (r.x + r.width - from.x) / dx);
  if (dx < -1e-6f) t = std::min(t, (r.x - from.x) / dx);
  if (dy > 1e-6f) t = std::min(t, (r.y + r.height - from.y) / dy);
  if (dy < -1e-6f) t = std::min(t, (r.y - from.y) / dy);
  if (t > 1e29f) t = 0;
  return Vector2(from.x + dx * t, from.y + dy * t);
}

}  // namespace

// Emits the pieces of one render item: quads (straight copies when the
// transform allows, triangles otherwise) and fans for radial fills.
struct QuadEmitter {
  // The emitter borrows the backend and the item, so it must not outlive the drawing of that item.
  SdlRenderBackend& backend;
  const RenderItem& item;
  // Null for an image without a sprite, which is drawn in plain colour.
  SDL_Texture* texture;
  float textureWidth;
  float textureHeight;
  SDL_Color colour;
  bool opaque;
  bool cacheable = false;  // a sprite's texture (lives as long as its upload)

  // Goes from the node's own space through the world to output pixels, turning y over because
  // design space runs upwards and the output downwards. With a design height of 720, scale 2 and
  // no offset, world y 700 lands on pixel row 40.
  Vector2 ToScreen(Vector2 local) const {
    const Vector2 world = item.world.Apply(local);
    const auto& v = backend.viewport;
    return Vector2(v.offsetX + world.x * v.scale, v.offsetY + (v.designHeight - world.y) * v.scale);
  }

  // Sets state that stays on the texture or the renderer after the call, so it has to run before
  // Quad, and again when something in between has changed that state.
  void Prepare() const {
    if (texture != nullptr) {
      SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
      SDL_SetTextureAlphaMod(texture, colour.a);
      // Nothing shows through an opaque texture at full alpha, so its pixels can replace the old
      // ones without blending.
      SDL_SetTextureBlendMode(texture, opaque && colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    } else {
      SDL_SetRenderDrawBlendMode(backend.renderer, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(backend.renderer, colour.r, colour.g, colour.b, colour.a);
    }
  }

  SDL_Vertex Vertex(Vector2 local, float u, float v) const {
    const Vector2 p = ToScreen(local);
    SDL_Vertex vertex;
    vertex.position = SDL_FPoint{p.x, p.y};
    // SDL_RenderGeometry ignores the colour and alpha set on a texture, so the tint travels in the
    // vertices.
    vertex.color = colour;
    vertex.tex_coord = SDL_FPoint{textureWidth > 0 ? u / textureWidth : 0, textureHeight > 0 ? v / textureHeight : 0};
    return vertex;
  }

  // local: part of the node's rectangle (y up); source: texture pixels
  // (x right, y down) that land on it.
  void Quad(const Rect& local, float sx, float sy, float sw, float sh) const {
    if (local.width <= 0 || local.height <= 0) {
      return;
    }
    const Matrix2D& m = item.world;
    ++backend.stats.draws;
    // Without turning or mirroring the piece stays an upright rectangle, and one fill or copy is
    // enough.
    if (m.IsAxisAligned() && m.a > 0 && m.d > 0) {
      // Local y runs upwards, so the top edge is at y + height.
      const Vector2 topLeft = ToScreen(Vector2(local.x, local.y + local.height));
      const float s = backend.viewport.scale;
      const SDL_FRect dst{topLeft.x, topLeft.y, local.width * m.a * s, local.height * m.d * s};
      if (texture == nullptr) {
        SDL_RenderFillRectF(backend.renderer, &dst);
        return;
      }
      const SDL_Rect src{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                         static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
      SDL_RenderCopyF(backend.renderer, texture, &src, &dst);
      return;
    }
    const float scaleX = std::hypot(m.a, m.b);
    const float scaleY = std::hypot(m.c, m.d);
    // A positive determinant rules out mirroring, and the second test rules out shear: a turn by
    // 30 degrees gives 0.866 * -0.5 + 0.5 * 0.866 = 0. The tolerance grows with the scales, so
    // large items are not refused for rounding errors.
    if (texture != nullptr && m.Determinant() > 0 && std::fabs(m.a * m.c + m.b * m.d) < 1e-4f * scaleX * scaleY) {
      // Rotation and scale only: one rotated copy, which the software
      // renderer does much faster than two textured triangles.
      const Vector2 centre = ToScreen(local.Center());
      const float s = backend.viewport.scale;
      const float w = local.width * scaleX * s;
      const float h = local.height * scaleY * s;
      const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
      const SDL_Rect src{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                         static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
      // Local angles grow counter-clockwise and SDL's grow clockwise, hence the minus sign.
      const double degrees = -std::atan2(m.b, m.a) * 180.0 / Pi;
      // DrawRotated says false until it has a cached picture, and also when it cannot make one;
      // the copy is then turned directly, so the item shows in either case.
      if (!cacheable || !backend.DrawRotated(texture, src, dst, degrees)) {
        SDL_RenderCopyExF(backend.renderer, texture, &src, &dst, degrees, nullptr, SDL_FLIP_NONE);
      }
      return;
    }
    // Left for here are mirrored or sheared pieces and turned ones without a texture. The two
    // lower corners take the larger source y, because texture rows run downwards.
    const std::array<SDL_Vertex, 4> vertices{
        Vertex(Vector2(local.x, local.y), sx, sy + sh),
        Vertex(Vector2(local.x + local.width, local.y), sx + sw, sy + sh),
        Vertex(Vector2(local.x + local.width, local.y + local.height), sx + sw, sy),
        Vertex(Vector2(local.x, local.y + local.height), sx, sy),
    };
    static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(backend.renderer, texture, vertices.data(), 4, indices, 6);
  }

  // A fan from centre over the boundary points, texture mapped linearly
  // over the rectangle.
  void Fan(const Rect& rect, Vector2 centre, const std::vector<Vector2>& boundary, float sx, float sy, float sw,
           float sh) const {
    if (boundary.size() < 2) {
      return;
    }
    // Finds the texture point by the share of the rectangle's width and height at which a point
    // lies, with the vertical share turned over. A rectangle without width or height uses share 0
    // instead of dividing by zero.
    auto map = [&](Vector2 p) {
      const float u = sx + (rect.width > 0 ? (p.x - rect.x) / rect.width : 0) * sw;
      const float v = sy + (1.0f - (rect.height > 0 ? (p.y - rect.y) / rect.height : 0)) * sh;
      return Vertex(p, u, v);
    };
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(boundary.size() + 1);
    vertices.push_back(map(centre));
    for (Vector2 p : boundary) vertices.push_back(map(p));
    std::vector<int> indices;
    indices.reserve((boundary.size() - 1) * 3);
    // Triangles share vertex 0, the centre, and follow neighbouring boundary points: three points
    // give 0, 1, 2 and 0, 2, 3. The fan is not closed back to its first point.
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) {
      indices.insert(indices.end(), {0, i, i + 1});
    }
    ++backend.stats.draws;
    SDL_RenderGeometry(backend.renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
  }
};

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer_, std::shared_ptr<TextRenderer> text_)
    : renderer(renderer_), text(std::move(text_)) {}

// Textures belong to the renderer, so it must still be alive here. The backend only borrows it and
// does not destroy it.
SdlRenderBackend::~SdlRenderBackend() {
  for (auto& [serial, upload] : uploads) {
    if (upload.texture != nullptr) SDL_DestroyTexture(upload.texture);
  }
  for (auto& [slot, cached] : texts) SDL_DestroyTexture(cached.texture);
  for (auto& [key, shape] : shapes) SDL_DestroyTexture(shape.texture);
}

// Undoes the viewport part of ToScreen, for positions such as the pointer's: with design height
// 720, scale 2 and no offset, pixel row 40 gives 700. A scale of zero is replaced by 1 so that the
// division holds.
Vector2 SdlRenderBackend::ToDesign(float pixelX, float pixelY) const {
  const float s = viewport.scale > 0 ? viewport.scale : 1.0f;
  return Vector2((pixelX - viewport.offsetX) / s, viewport.designHeight - (pixelY - viewport.offsetY) / s);
}

void SdlRenderBackend::UpdateViewport(const RenderList& list) {
  // When the size cannot be read, the design size stands in for it.
  if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0) {
    outputWidth = static_cast<int>(list.screenSize.x);
    outputHeight = static_cast<int>(list.screenSize.y);
  }
  viewport.designWidth = list.screenSize.x > 0 ? list.screenSize.x : 1280;
  viewport.designHeight = list.screenSize.y > 0 ? list.screenSize.y : 720;
  // The smaller ratio keeps the whole design visible, and the rest becomes equal bars on both
  // sides. A 1280 x 720 design on 1920 x 1200 has ratios 1.5 and 1.67; 1.5 gives a picture 1080
  // high and offsetY 60.
  viewport.scale = std::min(outputWidth / viewport.designWidth, outputHeight / viewport.designHeight);
  viewport.offsetX = (outputWidth - viewport.designWidth * viewport.scale) / 2.0f;
  viewport.offsetY = (outputHeight - viewport.designHeight * viewport.scale) / 2.0f;
}

void SdlRenderBackend::ApplyClip(const RenderList& list, int clipIndex, const PixelRect& region) {
  // Neighbouring items often share a clip, so SDL is told only about a change. Code that sets
  // SDL's clip by itself must restore it or reset currentClip, as DrawRegion does.
  if (clipIndex == currentClip && region == currentRegion) {
    return;
  }
  currentClip = clipIndex;
  currentRegion = region;
  const float s = viewport.scale;
  PixelRect clip;
  if (clipIndex < 0 || clipIndex >= static_cast<int>(list.clips.size())) {
    // Nothing is drawn over the letterbox bars.
    const int left = static_cast<int>(std::lround(viewport.offsetX));
    const int top = static_cast<int>(std::lround(viewport.offsetY));
    clip = PixelRect{left, top, left + static_cast<int>(std::lround(viewport.designWidth * s)),
                     top + static_cast<int>(std::lround(viewport.designHeight * s))};
  } else {
    const Rect& r = list.clips[static_cast<std::size_t>(clipIndex)];
    const float x0 = viewport.offsetX + r.x * s;
    const float y0 = viewport.offsetY + (viewport.designHeight - (r.y + r.height)) * s;
    // Rounded outwards, so pixels covered in part stay in: 10.4 to 20.2 becomes 10 to 21. The max
    // calls below keep a negative size from turning the rectangle inside out.
    const int left = static_cast<int>(std::floor(x0));
    const int top = static_cast<int>(std::floor(y0));
    clip = PixelRect{left, top, std::max(left, static_cast<int>(std::ceil(x0 + r.width * s))),
                     std::max(top, static_cast<int>(std::ceil(y0 + r.height * s)))};
  }
  clip = PixelRect::Intersect(clip, region);
  // Remembered so that EndPicture can put this clip back after drawing into a picture.
  appliedClip = clip;
  const SDL_Rect rect{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
  SDL_RenderSetClipRect(renderer, &rect);
}

// The caller owns the texture; Upload and PrepareText put it into a cache that destroys it later.
// Null means that it could not be made.
SDL_Texture* SdlRenderBackend::MakeTexture(const Pixmap& pixels, bool opaque) {
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels.Width(), pixels.Height());
  if (texture == nullptr) {
    LogError("A texture of {0}x{1} could not be made: {2}", pixels.Width(), pixels.Height(), SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(texture, nullptr, pixels.Data(), pixels.Pitch());
  SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

// Finds the SDL texture by serial number, or makes it from the stored page or from the pixels in
// memory. The second parameter is filled in even when null is returned, and is itself null for a
// texture of another class.
SDL_Texture* SdlRenderBackend::Upload(const std::shared_ptr<Texture>& texture, const SdlTexture*& sdlTexture) {
  auto* own = dynamic_cast<SdlTexture*>(texture.get());
  sdlTexture = own;
  if (own == nullptr) {
    return nullptr;
  }
  auto it = uploads.find(own->Serial());
  if (it != uploads.end()) {
    return it->second.texture;
  }
  if (own->Pixels().Empty() && own->Stored().Valid()) {
    // Read from the art cache file in bands straight into the texture.
    SDL_Texture* made = MakeTexture(own->Stored());
    // A page that cannot be read is not tried again every frame.
    uploads.emplace(own->Serial(), Uploaded{texture, made});
    if (made != nullptr) own->Uploaded();
    return made;
  }
  if (own->Pixels().Empty()) {
    // Released after another renderer's upload: this one cannot have it.
    if (!missingPixelsLogged) {
      LogError("A texture of {0}x{1} has no pixels left to upload", own->Width(), own->Height());
      missingPixelsLogged = true;
    }
    return nullptr;
  }
  SDL_Texture* made = MakeTexture(own->Pixels(), own->Opaque());
  // Unlike a stored page that cannot be read, a failure here is not remembered, so the next draw
  // tries again.
  if (made != nullptr) {
    uploads.emplace(own->Serial(), Uploaded{texture, made});
    own->Uploaded();
  }
  return made;
}

SDL_Texture* SdlRenderBackend::MakeTexture(const StoredPage& page) {
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, page.width, page.height);
  if (texture == nullptr) {
    LogError("A texture of {0}x{1} could not be made: {2}", page.width, page.height, SDL_GetError());
    return nullptr;
  }
  // Bands arrive as whole rows without padding and go straight to their place in the texture, so
  // this code needs no buffer for the full page.
  const bool read = page.Read([&](int firstRow, int rows, const std::uint8_t* bytes) {
    const SDL_Rect band{0, firstRow, page.width, rows};
    SDL_UpdateTexture(texture, &band, bytes, page.width * 4);
  });
  // A page read in part would show undefined rows, so its texture is given up.
  if (!read) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, page.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

// Gives the output pixels an item may touch, used both to find what must be redrawn and to skip
// items outside a region. The item's clip is not considered, so the result can be larger than what
// is seen.
PixelRect SdlRenderBackend::ItemBounds(const RenderItem& item) {
  if (item.color.a <= 0.0f) return {};
  Rect world = item.worldBounds;
  if (item.kind == RenderItemKind::Text) {
    // A text may run past its node's rectangle: its bounds are the placed
    // picture's.
    Rect placed;
    // Texts are laid out and uploaded at this point, before drawing starts; DrawText then finds
    // the picture ready in the cache.
    if (item.text == nullptr || PrepareText(item, placed) == nullptr) return {};
    world = item.world.TransformRect(placed);
  }
  const float s = viewport.scale;
  const float x0 = viewport.offsetX + world.x * s;
  const float y0 = viewport.offsetY + (viewport.designHeight - (world.y + world.height)) * s;
  // Filtering and rotation reach a pixel or so beyond the exact shape.
  constexpr int margin = 2;
  PixelRect r{static_cast<int>(std::floor(x0)) - margin, static_cast<int>(std::floor(y0)) - margin,
              static_cast<int>(std::ceil(x0 + world.width * s)) + margin,
              static_cast<int>(std::ceil(y0 + world.height * s)) + margin};
  return PixelRect::Intersect(r, PixelRect{0, 0, outputWidth, outputHeight});
}

// Compares the frame with the last one, item by item, and repaints the rectangles where they
// differ. This relies on the output still holding the last frame's pixels; forceWhole is the way
// to have everything painted anew.
void SdlRenderBackend::Render(const RenderList& list) {
  ++stats.frames;
  UpdateViewport(list);
  records.clear();
  bounds.clear();
  for (const RenderItem& item : list.items) {
    records.push_back(MakeDrawRecord(list, item));
    bounds.push_back(ItemBounds(item));
  }
  const bool sameOutput = outputWidth == drawnWidth && outputHeight == drawnHeight &&
                          viewport.scale == drawnViewport.scale && viewport.offsetX == drawnViewport.offsetX &&
                          viewport.offsetY == drawnViewport.offsetY && clearColour.r == drawnClear.r &&
                          clearColour.g == drawnClear.g && clearColour.b == drawnClear.b &&
                          clearColour.a == drawnClear.a;
  // Items are compared by position in the list, so a different count means that positions no
  // longer match and the whole frame is drawn.
  bool whole = forceWhole || !sameOutput || records.size() != lastRecords.size();
  dirty.Clear();
  if (!whole) {
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (records[i] == lastRecords[i]) continue;
      // Both places count: the old one must show again what lay behind the item, the new one the
      // item itself.
      dirty.Add(lastBounds[i]);
      dirty.Add(bounds[i]);
      // Something changed where nothing is drawn (an invisible item): no
      // pixel differs.
    }
    const long long screenArea = static_cast<long long>(outputWidth) * outputHeight;
    if (redrawPolicy == RedrawPolicy::WholeFrame && !dirty.Rects().empty()) whole = true;
    // Above half of the screen, repainting by region no longer pays. At 1280 x 720, which is
    // 921600 pixels, the limit is 460800.
    if (dirty.Area() * 2 > screenArea) whole = true;
  }
  const PixelRect screen{0, 0, outputWidth, outputHeight};
  stats.draws = 0;
  stats.regions = 0;
  stats.regionPixels = 0;
  // With nothing changed the output is left alone, and drawnLastFrame records that there is no new
  // picture.
  if (!whole && dirty.Rects().empty()) {
    drawnLastFrame = false;
  } else {
    drawnLastFrame = true;
    ++stats.drawnFrames;
    if (whole) {
      ++stats.wholeFrames;
      DrawRegion(list, screen);
    } else {
      // An item that reaches into two regions is drawn in both, clipped to the one being painted.
      for (const PixelRect& region : dirty.Rects()) DrawRegion(list, PixelRect::Intersect(region, screen));
      stats.regions = dirty.Rects().size();
      stats.regionPixels = dirty.Area();
    }
    // Takes the last item's clip off again, so that it does not cut later drawing on the same
    // renderer.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderFlush(renderer);
  }
  forceWhole = false;
  drawnViewport = viewport;
  drawnClear = clearColour;
  drawnWidth = outputWidth;
  drawnHeight = outputHeight;
  // This frame becomes the one to compare with, even if nothing was drawn. Swapping keeps the
  // memory of both vectors for reuse; Render clears the old contents at the start of the next
  // frame.
  records.swap(lastRecords);
  bounds.swap(lastBounds);
  if (stats.frames % 60 == 0) {
    ForgetUnused();
  }
  stats.cachedTexts = texts.size();
}

// Whether the first item drawn in the region is opaque and covers it, so
// that clearing under it would be wasted.
bool SdlRenderBackend::CoversRegion(const RenderList& list, const PixelRect& region, std::size_t& firstItem) {
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    // Bounds are larger than the shape and empty for invisible items, so the first overlap is the
    // lowest item that can touch the region. The loop decides on that item alone.
    if (!bounds[i].Overlaps(region)) continue;
    firstItem = i;
    const RenderItem& item = list.items[i];
    if (item.kind != RenderItemKind::Image || item.image == nullptr || item.color.a < 1.0f || item.clipIndex >= 0)
      return false;
    const Image& image = *item.image;
    const Matrix2D& m = item.world;
    // Turning, a kept aspect, slicing or a partial fill can leave part of the rectangle unpainted,
    // so only a plain, upright image qualifies.
    if (!m.IsAxisAligned() || m.a <= 0 || m.d <= 0 || image.PreserveAspect() || image.Type() != ImageType::Simple)
      return false;
    // An image without a sprite is a plain coloured rectangle, for which the alpha test above is
    // enough.
    if (const Sprite* sprite = image.GetSprite(); sprite != nullptr) {
      const auto* sdl = dynamic_cast<const SdlTexture*>(sprite->texture.get());
      if (sdl == nullptr || !sdl->Opaque()) return false;
    }
    // The exact rectangle, shrunk to whole pixels it surely fills.
    const Rect& w = item.worldBounds;
    const float s = viewport.scale;
    const float x0 = viewport.offsetX + w.x * s;
    const float y0 = viewport.offsetY + (viewport.designHeight - (w.y + w.height)) * s;
    const PixelRect inner{static_cast<int>(std::ceil(x0)), static_cast<int>(std::ceil(y0)),
                          static_cast<int>(std::floor(x0 + w.width * s)),
                          static_cast<int>(std::floor(y0 + w.height * s))};
    return inner.Covers(region);
  }
  // Nothing overlaps the region: the index past the end makes DrawRegion clear it and draw no
  // item.
  firstItem = list.items.size();
  return false;
}

void SdlRenderBackend::DrawRegion(const RenderList& list, const PixelRect& region) {
  if (region.Empty()) return;
  std::size_t first = 0;
  if (!CoversRegion(list, region, first)) {
    const SDL_Rect rect{region.x0, region.y0, region.x1 - region.x0, region.y1 - region.y0};
    SDL_RenderSetClipRect(renderer, &rect);
    // Without blending, the clear colour replaces the old pixels even if it is partly transparent.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, clearColour.r, clearColour.g, clearColour.b, clearColour.a);
    SDL_RenderFillRect(renderer, &rect);
  }
  // The clip above was set without ApplyClip, so its memory is out of date; the reset makes the
  // first item set its clip afresh.
  currentClip = -2;
  for (std::size_t i = first; i < list.items.size(); ++i) {
    const RenderItem& item = list.items[i];
    if (item.color.a <= 0.0f || !bounds[i].Overlaps(region)) {
      continue;
    }
    ApplyClip(list, item.clipIndex, region);
    if (item.kind == RenderItemKind::Image && item.image != nullptr) {
      DrawImage(item);
    } else if (item.kind == RenderItemKind::Text && item.text != nullptr) {
      DrawText(item);
    }
  }
}

// Finds the texture and its source rectangle, fits the target rectangle, then takes one of three
// ways: nine pieces for a sliced sprite, one quad for a whole image, or a cut quad or fan for a
// partial fill.
void SdlRenderBackend::DrawImage(const RenderItem& item) {
  const Image& image = *item.image;
  const Sprite* sprite = image.GetSprite();
  const SDL_Color colour{Channel(item.color.r), Channel(item.color.g), Channel(item.color.b), Channel(item.color.a)};
  // Very small alphas end here as well: anything below about 0.002 rounds to 0.
  if (colour.a == 0) {
    return;
  }
  SDL_Texture* texture = nullptr;
  const SdlTexture* sdlTexture = nullptr;
  float sx = 0, sy = 0, sw = 0, sh = 0;
  if (sprite != nullptr) {
    texture = Upload(sprite->texture, sdlTexture);
    if (texture == nullptr) {
      return;  // a sprite without pixels: nothing to show
    }
    const Rect& r = sprite->textureRect;
    sx = r.x;
    // A sprite's rectangle counts y from the bottom of the texture, SDL from the top: in a texture
    // 256 high, y 200 with height 40 starts at row 16.
    sy = static_cast<float>(sdlTexture->Height()) - (r.y + r.height);
    sw = r.width;
    sh = r.height;
  }
  const QuadEmitter emit{*this,
                         item,
                         texture,
                         sdlTexture != nullptr ? static_cast<float>(sdlTexture->Width()) : 0.0f,
                         sdlTexture != nullptr ? static_cast<float>(sdlTexture->Height()) : 0.0f,
                         colour,
                         sdlTexture != nullptr ? sdlTexture->Opaque() : colour.a == 255,
                         texture != nullptr};
  emit.Prepare();

  Rect rect = item.localRect;
  if (sprite != nullptr && image.PreserveAspect() && image.Type() != ImageType::Sliced && sw > 0 && sh > 0 &&
      rect.width > 0 && rect.height > 0) {
    // The image shrinks along the side with room to spare and is centred there. A sprite twice as
    // wide as high in a 300 x 100 rectangle gets width 200 and moves 50 to the right.
    const float aspect = sw / sh;
    if (rect.width / rect.height > aspect) {
      const float w = rect.height * aspect;
      rect.x += (rect.width - w) / 2;
      rect.width = w;
    } else {
      const float h = rect.width / aspect;
      rect.y += (rect.height - h) / 2;
      rect.height = h;
    }
  }

  const SdlTexture::Border* border =
      sprite != nullptr && image.Type() == ImageType::Sliced ? sdlTexture->FindBorder(sprite->textureRect) : nullptr;
  if (border != nullptr) {
    // Border sizes serve twice, as texture pixels and as design units. Only these copies shrink
    // below; the source pieces keep the full border, so a corner is scaled down and not cut.
    float l = border->left, r = border->right, b = border->bottom, t = border->top;
    // Borders larger than the rectangle shrink together.
    if (l + r > rect.width && l + r > 0) {
      // Borders of 20 and 30 in a width of 40 give 0.8, so they become 16 and 24 and the middle
      // piece vanishes.
      const float k = rect.width / (l + r);
      l *= k;
      r *= k;
    }
    if (b + t > rect.height && b + t > 0) {
      const float k = rect.height / (b + t);
      b *= k;
      t *= k;
    }
    const float xs[4] = {rect.x, rect.x + l, rect.x + rect.width - r, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + b, rect.y + rect.height - t, rect.y + rect.height};
    const float us[4] = {sx, sx + border->left, sx + sw - border->right, sx + sw};
    // Texture rows run downwards: the bottom of the sprite is the largest v.
    const float vs[4] = {sy + sh, sy + sh - border->bottom, sy + border->top, sy};
    const Matrix2D& m = item.world;
    const float s = viewport.scale;
    const int pictureWidth = static_cast<int>(std::lround(rect.width * m.a * s));
    const int pictureHeight = static_cast<int>(std::lround(rect.height * m.d * s));
    if (shapeCaches && m.IsAxisAligned() && m.a > 0 && m.d > 0 && pictureWidth > 0 && pictureHeight > 0 &&
        pictureWidth <= 4096 && pictureHeight <= 4096) {
      // The panel composed once at this size, then drawn as one copy.
      ShapeKey key{texture,
                   static_cast<int>(std::lround(sx)),
                   static_cast<int>(std::lround(sy)),
                   static_cast<int>(std::lround(sw)),
                   static_cast<int>(std::lround(sh)),
                   {static_cast<float>(pictureWidth), static_cast<float>(pictureHeight), l, r, b, t, -1.0f}};
      // The key holds the size in pixels and the borders as drawn, but no tint. Its last value, -1
      // here and 1 in DrawRotated, keeps panels apart from rotated copies of the same texture.
      CachedShape* shape = FindShape(key);
      // Composed on the second frame that asks for it, so a panel that changes size from frame to
      // frame does not make a new picture each time. After a failure it is not tried again while
      // the entry lives.
      if (shape->texture == nullptr && !shape->failed && shape->seen >= 2) {
        SDL_Texture* previous = nullptr;
        SDL_Texture* picture = StartPicture(pictureWidth, pictureHeight, previous);
        if (picture == nullptr) {
          shape->failed = true;
        } else {
          // Composed without a tint, so that one picture serves items of different colours; the
          // tint is put on when the picture is drawn.
          SDL_SetTextureColorMod(texture, 255, 255, 255);
          SDL_SetTextureAlphaMod(texture, 255);
          SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
          const float top = rect.y + rect.height;
          for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
              // Positions count from the picture's top left corner downwards, while row 0 is the
              // lowest row of the panel, so the distance from the top edge is used.
              const SDL_FRect dst{(xs[col] - rect.x) * m.a * s, (top - ys[row + 1]) * m.d * s,
                                  (xs[col + 1] - xs[col]) * m.a * s, (ys[row + 1] - ys[row]) * m.d * s};
              if (dst.w <= 0 || dst.h <= 0) continue;
              const SDL_Rect src{static_cast<int>(std::lround(us[col])), static_cast<int>(std::lround(vs[row + 1])),
                                 static_cast<int>(std::lround(us[col + 1] - us[col])),
                                 static_cast<int>(std::lround(vs[row] - vs[row + 1]))};
              SDL_RenderCopyF(renderer, texture, &src, &dst);
            }
          }
          EndPicture(previous);
          shape->texture = picture;
          shape->width = pictureWidth;
          shape->height = pictureHeight;
          // Composing changed the tint and blend mode of the texture, so the item's own are set
          // again.
          emit.Prepare();
        }
      }
      if (shape->texture != nullptr) {
        ++stats.draws;
        ++stats.shapeHits;
        SDL_SetTextureColorMod(shape->texture, colour.r, colour.g, colour.b);
        SDL_SetTextureAlphaMod(shape->texture, colour.a);
        SDL_SetTextureBlendMode(shape->texture, SDL_BLENDMODE_BLEND);
        const Vector2 world = m.Apply(Vector2(rect.x, rect.y + rect.height));
        const SDL_FRect dst{viewport.offsetX + world.x * s, viewport.offsetY + (viewport.designHeight - world.y) * s,
                            static_cast<float>(pictureWidth), static_cast<float>(pictureHeight)};
        SDL_RenderCopyF(renderer, shape->texture, nullptr, &dst);
        return;
      }
    }
    // Nine separate pieces are used for turned or very large panels, when the caches are off, and
    // until the picture above exists. Quad drops pieces without a size.
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        emit.Quad(Rect{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]}, us[col], vs[row + 1],
                  us[col + 1] - us[col], vs[row] - vs[row + 1]);
      }
    }
    return;
  }

  if (image.Type() != ImageType::Filled || image.FillAmount() >= 1.0f) {
    emit.Quad(rect, sx, sy, sw, sh);
    return;
  }
  const float amount = image.FillAmount();
  if (amount <= 0.0f) {
    return;
  }
  const int origin = image.FillOrigin();
  switch (image.GetFillMethod()) {
    case FillMethod::Horizontal: {
      // Rectangle and source are cut by the same share, so the image is uncovered and not
      // squeezed: 0.25 of a width of 200 shows the first 50, or the last 50 when the origin is 1.
      const float w = rect.width * amount;
      const float u = sw * amount;
      if (origin == 1) {
        emit.Quad(Rect{rect.x + rect.width - w, rect.y, w, rect.height}, sx + sw - u, sy, u, sh);
      } else {
        emit.Quad(Rect{rect.x, rect.y, w, rect.height}, sx, sy, u, sh);
      }
      return;
    }
    case FillMethod::Vertical: {
      const float h = rect.height * amount;
      // Origin 1 fills from the top and reads from the source's first row; otherwise the lowest
      // rows are taken, which start at sy + sh - v.
      const float v = sh * amount;
      if (origin == 1) {
        emit.Quad(Rect{rect.x, rect.y + rect.height - h, rect.width, h}, sx, sy, sw, v);
      } else {
        emit.Quad(Rect{rect.x, rect.y, rect.width, h}, sx, sy + sh - v, sw, v);
      }
      return;
    }
    default:
      break;
  }
  // Radial fills: the part of the rectangle swept by a hand turning about
  // the centre (360), an edge's middle (180) or a corner (90).
  Vector2 centre = rect.Center();
  float low = 0;  // the counter-clockwise-most... the lower angle of the swept span
  float span = 360;
  const Vector2 mn = rect.Min(), mx = rect.Max();
  if (image.GetFillMethod() == FillMethod::Radial360) {
    static constexpr float starts[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float start = starts[std::clamp(origin, 0, 3)];
    // For clockwise fills startDeg adds the span back, so the hand begins at the chosen start in
    // both directions.
    low = image.FillClockwise() ? start - 360 : start;
  } else if (image.GetFillMethod() == FillMethod::Radial180) {
    span = 180;
    switch (std::clamp(origin, 0, 3)) {
      case 0: centre = Vector2(centre.x, mn.y); low = 0; break;     // bottom
      case 1: centre = Vector2(mn.x, centre.y); low = -90; break;   // left
      case 2: centre = Vector2(centre.x, mx.y); low = 180; break;   // top
      default: centre = Vector2(mx.x, centre.y); low = 90; break;   // right
    }
  } else {
    span = 90;
    switch (std::clamp(origin, 0, 3)) {
      case 0: centre = mn; low = 0; break;                          // bottom left
      case 1: centre = Vector2(mn.x, mx.y); low = -90; break;       // top left
      case 2: centre = mx; low = 180; break;                        // top right
      default: centre = Vector2(mx.x, mn.y); low = 90; break;       // bottom right
    }
  }
  const bool clockwise = image.FillClockwise();
  // Angles run counter-clockwise from the right. A full circle from the top, clockwise, at 0.25
  // has low -270, so it starts at 90 and sweeps -90 to end at 0: the upper right quarter.
  const float startDeg = clockwise ? low + span : low;
  const float sweepDeg = (clockwise ? -span : span) * amount;
  const float a0 = startDeg * Pi / 180.0f;
  const float a1 = (startDeg + sweepDeg) * Pi / 180.0f;
  // Boundary points: the start, every corner passed, the end.
  std::vector<std::pair<float, Vector2>> points;
  const Vector2 corners[4] = {mn, Vector2(mx.x, mn.y), mx, Vector2(mn.x, mx.y)};
  const float direction = sweepDeg < 0 ? -1.0f : 1.0f;
  const float reach = std::fabs(sweepDeg) * Pi / 180.0f;
  for (Vector2 corner : corners) {
    const Vector2 d = corner - centre;
    // When the hand turns about a corner, that corner is the centre itself and has no direction.
    if (std::fabs(d.x) < 1e-4f && std::fabs(d.y) < 1e-4f) continue;
    // Measures how far the hand turns before it meets the corner, brought into 0..360 degrees. For
    // the quarter above in a square, the upper right corner lies at 45, which gives (45 - 90) * -1
    // = 45 and is within the sweep of 90; the lower left one comes out at 225 and is left out.
    float rel = (std::atan2(d.y, d.x) - a0) * direction;
    rel = std::fmod(rel, 2 * Pi);
    if (rel < 0) rel += 2 * Pi;
    // Corners right on the first or last ray are skipped, because RayToEdge adds those points
    // itself.
    if (rel > 1e-5f && rel < reach - 1e-5f) points.emplace_back(rel, corner);
  }
  // The fan needs its points in the order the hand passes them, while the corners are listed from
  // the lower left whatever the start.
  std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Vector2> boundary;
  boundary.reserve(points.size() + 2);
  boundary.push_back(RayToEdge(rect, centre, a0));
  for (const auto& [rel, p] : points) boundary.push_back(p);
  boundary.push_back(RayToEdge(rect, centre, a1));
  emit.Fan(rect, centre, boundary, sx, sy, sw, sh);
}

// Gives the cached picture of a label, drawn anew when out of date, and sets placed to its
// rectangle in the node's space. Null means that there is nothing to draw, and placed is then left
// untouched. ItemBounds and DrawText both come here, so the second call in a frame normally finds
// the work done.
SdlRenderBackend::CachedText* SdlRenderBackend::PrepareText(const RenderItem& item, Rect& placed) {
  const Text& label = *item.text;
  if (label.GetText().empty() || text == nullptr) {
    return nullptr;
  }
  const float scale = viewport.scale;
  const TextAnchor anchor = label.Alignment();
  // Relies on the anchors being numbered in rows of three from the upper left: 5 gives column 2
  // and row 1, the middle of the right side.
  const int column = static_cast<int>(anchor) % 3;
  const int row = static_cast<int>(anchor) / 3;
  const Rgba colour{Channel(item.color.r), Channel(item.color.g), Channel(item.color.b), 255};

  const ObjectId id = label.Id();
  // Entries are found by slot alone. The full id is compared next, so another object in the same
  // slot does not get the old picture.
  CachedText& cached = texts[id.slot];
  const bool sameObject = cached.id == id;
  // The picture depends on the output scale too: a resized window lays the
  // text out again even when the label did not change.
  if (!sameObject || cached.version != label.Version() || cached.scale != scale) {
    Sdl::TextStyle style =
        SdlTextMeasurer::Convert(label.Style(), label.Wrap() ? item.localRect.width : 0.0f, scale);
    // Colours are baked into the picture; alpha is applied when drawing, so
    // that a fading label is not rasterised again every frame.
    style.colour = colour;
    style.align = column == 0 ? HorizontalAlign::Left : column == 1 ? HorizontalAlign::Center : HorizontalAlign::Right;
    scratchKey = TextRenderer::CacheKey(label.GetText(), style);
    // A new version does not have to look different. When the key of text and style is unchanged,
    // the texture stays and only the fields below are brought up to date.
    if (!sameObject || scratchKey != cached.key) {
      if (cached.texture != nullptr) {
        SDL_DestroyTexture(cached.texture);
        cached.texture = nullptr;
      }
      cached.id = id;
      cached.key = scratchKey;
      const std::shared_ptr<const Pixmap> pixels = text->Render(label.GetText(), style);
      cached.width = pixels->Width();
      cached.height = pixels->Height();
      // An empty picture leaves the texture null, but the key is kept, so the same text is not
      // rendered again at each call.
      if (!pixels->Empty()) {
        cached.texture = MakeTexture(*pixels, false);
        ++stats.textUploads;
      }
    }
    cached.version = label.Version();
    cached.scale = scale;
    cached.colour = colour;
    cached.wrapWidth = item.localRect.width;
  } else if (cached.colour.r != colour.r || cached.colour.g != colour.g || cached.colour.b != colour.b ||
             (label.Wrap() && cached.wrapWidth != item.localRect.width)) {
    // The colour or the wrapping width changed without the label's version.
    cached.version = 0;
    return PrepareText(item, placed);
  }
  // Marks the text as in use, also when its picture is empty, so that ForgetUnused keeps the
  // entry.
  cached.lastFrame = stats.frames;
  if (cached.texture == nullptr) {
    return nullptr;
  }
  // Place the block in the node's rectangle (design units, y up).
  const Rect& r = item.localRect;
  // The picture was made in output pixels, so the scale is divided out again: 300 pixels at scale
  // 1.5 take up 200 units.
  const float w = cached.width / scale;
  const float h = cached.height / scale;
  const float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w;
  const float y = row == 0 ? r.y + r.height - h : row == 1 ? r.y + (r.height - h) / 2 : r.y;
  placed = Rect{x, y, w, h};
  return &cached;
}

void SdlRenderBackend::DrawText(const RenderItem& item) {
  Rect placed;
  CachedText* cached = PrepareText(item, placed);
  if (cached == nullptr) {
    return;
  }
  // The colour is already in the picture, so the tint is white and carries only the alpha. The
  // picture is not marked cacheable: its texture can be replaced whenever the text changes, while
  // a cached shape is known by its texture's address.
  const QuadEmitter emit{*this,
                         item,
                         cached->texture,
                         static_cast<float>(cached->width),
                         static_cast<float>(cached->height),
                         SDL_Color{255, 255, 255, Channel(item.color.a)},
                         false};
  emit.Prepare();
  emit.Quad(placed, 0, 0, static_cast<float>(cached->width), static_cast<float>(cached->height));
}

// Hashes the source by address, so shapes have to be dropped before their source texture is
// destroyed. The mixing depends on order, which keeps width and height from being interchangeable.
std::size_t SdlRenderBackend::ShapeKeyHash::operator()(const ShapeKey& k) const {
  std::size_t h = std::hash<const void*>{}(k.source);
  auto mix = [&h](std::uint64_t v) { h ^= static_cast<std::size_t>(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(static_cast<std::uint32_t>(k.srcX));
  mix(static_cast<std::uint32_t>(k.srcY));
  mix(static_cast<std::uint32_t>(k.srcW));
  mix(static_cast<std::uint32_t>(k.srcH));
  for (float v : k.shape) mix(FloatBits(v));
  return h;
}

SdlRenderBackend::CachedShape* SdlRenderBackend::FindShape(const ShapeKey& key) {
  CachedShape& shape = shapes[key];
  // Counts frames, not calls: two equal shapes in one frame count once. The test for 0 makes sure
  // that a new entry is counted.
  if (shape.lastFrame != stats.frames || shape.seen == 0) ++shape.seen;
  shape.lastFrame = stats.frames;
  return &shape;
}

// Makes a transparent picture and points the renderer at it. A picture returned here must be
// followed by EndPicture with the same previous target; after null there is nothing to end.
SDL_Texture* SdlRenderBackend::StartPicture(int width, int height, SDL_Texture*& previousTarget) {
  SDL_Texture* picture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
  if (picture == nullptr) {
    LogError("A cached picture of {0}x{1} could not be made: {2}", width, height, SDL_GetError());
    return nullptr;
  }
  previousTarget = SDL_GetRenderTarget(renderer);
  if (SDL_SetRenderTarget(renderer, picture) != 0) {
    LogError("The renderer cannot draw into a picture: {0}", SDL_GetError());
    SDL_DestroyTexture(picture);
    return nullptr;
  }
  // The clip belongs to the output and would cut the picture.
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  return picture;
}

// Must run before drawing to the output goes on. It also puts back the item's clip, which
// StartPicture took off and ApplyClip would believe to be still in place.
void SdlRenderBackend::EndPicture(SDL_Texture* previousTarget) {
  SDL_SetRenderTarget(renderer, previousTarget);
  const SDL_Rect clip{appliedClip.x0, appliedClip.y0, appliedClip.x1 - appliedClip.x0, appliedClip.y1 - appliedClip.y0};
  SDL_RenderSetClipRect(renderer, &clip);
}

// The cached picture is the renderer's own rotated copy, made once into a
// transparent picture with the same whole-pixel placement, so drawing it is
// the same rotation without redoing it.
bool SdlRenderBackend::MakeRotated(CachedShape& shape, SDL_Texture* texture, const SDL_Rect& src,
                                   const SDL_FRect& dst, double degrees) {
  const double radians = degrees * Pi / 180.0;
  const double c = std::fabs(std::cos(radians));
  const double n = std::fabs(std::sin(radians));
  // The box around the turned rectangle, with 6 pixels to spare for soft edges. A 100 x 20 copy
  // turned by 30 degrees needs 96.6 by 67.3, which makes 103 x 74.
  const int width = static_cast<int>(std::ceil(dst.w * c + dst.h * n)) + 6;
  const int height = static_cast<int>(std::ceil(dst.w * n + dst.h * c)) + 6;
  if (width > 4096 || height > 4096) return false;
  SDL_Texture* previous = nullptr;
  SDL_Texture* target = StartPicture(width, height, previous);
  if (target == nullptr) return false;
  // Whole pixels, because DrawRotated later subtracts this origin from the whole-pixel position of
  // the item.
  const int originX = static_cast<int>(std::floor((width - dst.w) / 2));
  const int originY = static_cast<int>(std::floor((height - dst.h) / 2));
  const SDL_FRect placed{static_cast<float>(originX), static_cast<float>(originY), dst.w, dst.h};
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_RenderCopyExF(renderer, texture, &src, &placed, degrees, nullptr, SDL_FLIP_NONE);
  readBack.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // Reads from the current render target, so it has to come before EndPicture switches back. The
  // buffer is a member and keeps its memory from one picture to the next.
  const bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, readBack.data(), width * 4) == 0;
  EndPicture(previous);
  SDL_DestroyTexture(target);
  if (!read) {
    LogError("A rotated picture could not be read back: {0}", SDL_GetError());
    return false;
  }
  // Blending onto transparent black left the colours multiplied by their
  // alpha: undo that, so that drawing the picture blends like the original.
  for (std::size_t i = 0; i < readBack.size(); i += 4) {
    const unsigned a = readBack[i + 3];
    // Alpha 0 has no colour left to recover, and 255 changed nothing.
    if (a == 0 || a == 255) continue;
    for (std::size_t k = 0; k < 3; ++k) {
      // A stored 100 at alpha 128 goes back to (25500 + 64) / 128 = 199. The limit catches
      // rounding that would pass 255.
      readBack[i + k] = static_cast<std::uint8_t>(std::min(255u, (readBack[i + k] * 255u + a / 2) / a));
    }
  }
  SDL_Texture* picture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (picture == nullptr) return false;
  SDL_UpdateTexture(picture, nullptr, readBack.data(), width * 4);
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
  shape.texture = picture;
  shape.width = width;
  shape.height = height;
  shape.originX = originX;
  shape.originY = originY;
  return true;
}

// Draws a turned sprite from a cached picture. False means that nothing was drawn and the caller
// has to turn the copy itself.
bool SdlRenderBackend::DrawRotated(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, double degrees) {
  if (!shapeCaches) return false;
  // Size and angle must match exactly, so an item that keeps turning asks for a new key each frame
  // and, seen just once, gets no picture.
  const ShapeKey key{texture, src.x, src.y, src.w, src.h, {dst.w, dst.h, static_cast<float>(degrees), 0, 0, 0, 1.0f}};
  CachedShape* shape = FindShape(key);
  if (shape->texture == nullptr) {
    if (shape->failed || shape->seen < 2) return false;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    // Prepare has put the item's tint on this texture and MakeRotated overwrites it, so it is
    // saved here and restored whether or not the picture was made.
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_GetTextureBlendMode(texture, &mode);
    const bool made = MakeRotated(*shape, texture, src, dst, degrees);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(texture, mode);
    if (!made) {
      shape->failed = true;
      return false;
    }
  }
  Uint8 r = 255, g = 255, b = 255, a = 255;
  // The tint is read from the source texture, where Prepare left it, and handed on to the untinted
  // picture.
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  SDL_SetTextureColorMod(shape->texture, r, g, b);
  SDL_SetTextureAlphaMod(shape->texture, a);
  // The renderer places a rotated copy by the whole pixels of its rectangle.
  const SDL_Rect out{static_cast<int>(dst.x) - shape->originX, static_cast<int>(dst.y) - shape->originY, shape->width,
                     shape->height};
  SDL_RenderCopy(renderer, shape->texture, nullptr, &out);
  ++stats.shapeHits;
  return true;
}

// Render calls this every 60 frames to drop textures that are no longer needed. Shapes go by age
// or number, uploads when their owner is gone, and texts by age.
void SdlRenderBackend::ForgetUnused() {
  stats.cachedShapes = 0;
  for (const auto& [key, shape] : shapes) stats.cachedShapes += shape.texture != nullptr ? 1 : 0;
  for (auto it = shapes.begin(); it != shapes.end();) {
    // Keys that were asked for once, as by a turning item, pile up without a picture, so the
    // number of entries is limited too. Above 1024, entries go in the order of the container, even
    // recent ones, until 1024 remain; a shape still in use is then made again.
    if (it->second.lastFrame + 300 < stats.frames || shapes.size() > 1024) {
      if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
      it = shapes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = uploads.begin(); it != uploads.end();) {
    // The upload does not keep its texture alive: once nobody else holds it, the SDL copy can go.
    if (it->second.owner.expired()) {
      // Pictures made from it go first: a new texture may take its address.
      for (auto shape = shapes.begin(); shape != shapes.end();) {
        if (shape->first.source == it->second.texture) {
          if (shape->second.texture != nullptr) SDL_DestroyTexture(shape->second.texture);
          shape = shapes.erase(shape);
        } else {
          ++shape;
        }
      }
      if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
      it = uploads.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = texts.begin(); it != texts.end();) {
    // Checked every 60 frames, so a text last used in frame 60 survives frame 180 and goes in
    // frame 240. If it is shown again later, PrepareText renders it anew.
    if (it->second.lastFrame + 120 < stats.frames) {
      if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
      it = texts.erase(it);
    } else {
      ++it;
    }
  }
  // About every ten seconds of frames: the faces of the screens left behind.
  if (text != nullptr && stats.frames % 600 == 0) text->CloseIdleFonts();
  // What screens, texts and faces left behind lies spread over the heap
  // among live blocks, and the allocator gives back only the top of it:
  // every few seconds the free pages go back to the system.
  if (stats.frames % 300 == 0) malloc_trim(0);
}

}  // namespace Orvane::Engine::Sdl

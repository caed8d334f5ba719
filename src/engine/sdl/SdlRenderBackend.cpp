#include "engine/sdl/SdlRenderBackend.h"

#include <SDL.h>

#include <array>
#include <cmath>

#include "engine/Node.h"
#include "engine/controls/Image.h"
#include "engine/controls/Text.h"
#include "engine/sdl/SdlTextMeasurer.h"
#include "engine/sdl/SdlTexture.h"
#include "engine/EngineLog.h"

namespace Orvane::Engine::Sdl {

namespace {

constexpr float Pi = 3.14159265358979323846f;

std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The point where a ray from inside (or on the edge of) a rectangle leaves it.
Vector2 RayToEdge(const Rect& r, Vector2 from, float angle) {
  const float dx = std::cos(angle);
  const float dy = std::sin(angle);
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
  SdlRenderBackend& backend;
  const RenderItem& item;
  SDL_Texture* texture;
  float textureWidth;
  float textureHeight;
  SDL_Color colour;
  bool opaque;

  Vector2 ToScreen(Vector2 local) const {
    const Vector2 world = item.world.Apply(local);
    const auto& v = backend.viewport;
    return Vector2(v.offsetX + world.x * v.scale, v.offsetY + (v.designHeight - world.y) * v.scale);
  }

  void Prepare() const {
    if (texture != nullptr) {
      SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
      SDL_SetTextureAlphaMod(texture, colour.a);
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
    if (m.IsAxisAligned() && m.a > 0 && m.d > 0) {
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
      const double degrees = -std::atan2(m.b, m.a) * 180.0 / Pi;
      SDL_RenderCopyExF(backend.renderer, texture, &src, &dst, degrees, nullptr, SDL_FLIP_NONE);
      return;
    }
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

SdlRenderBackend::~SdlRenderBackend() {
  for (auto& [serial, upload] : uploads) SDL_DestroyTexture(upload.texture);
  for (auto& [slot, cached] : texts) SDL_DestroyTexture(cached.texture);
}

Vector2 SdlRenderBackend::ToDesign(float pixelX, float pixelY) const {
  const float s = viewport.scale > 0 ? viewport.scale : 1.0f;
  return Vector2((pixelX - viewport.offsetX) / s, viewport.designHeight - (pixelY - viewport.offsetY) / s);
}

void SdlRenderBackend::UpdateViewport(const RenderList& list) {
  if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0) {
    outputWidth = static_cast<int>(list.screenSize.x);
    outputHeight = static_cast<int>(list.screenSize.y);
  }
  viewport.designWidth = list.screenSize.x > 0 ? list.screenSize.x : 1280;
  viewport.designHeight = list.screenSize.y > 0 ? list.screenSize.y : 720;
  viewport.scale = std::min(outputWidth / viewport.designWidth, outputHeight / viewport.designHeight);
  viewport.offsetX = (outputWidth - viewport.designWidth * viewport.scale) / 2.0f;
  viewport.offsetY = (outputHeight - viewport.designHeight * viewport.scale) / 2.0f;
}

void SdlRenderBackend::ApplyClip(const RenderList& list, int clipIndex) {
  if (clipIndex == currentClip) {
    return;
  }
  currentClip = clipIndex;
  const float s = viewport.scale;
  SDL_Rect rect;
  if (clipIndex < 0 || clipIndex >= static_cast<int>(list.clips.size())) {
    // Nothing is drawn over the letterbox bars.
    rect = SDL_Rect{static_cast<int>(std::lround(viewport.offsetX)), static_cast<int>(std::lround(viewport.offsetY)),
                    static_cast<int>(std::lround(viewport.designWidth * s)),
                    static_cast<int>(std::lround(viewport.designHeight * s))};
  } else {
    const Rect& r = list.clips[static_cast<std::size_t>(clipIndex)];
    const float x0 = viewport.offsetX + r.x * s;
    const float y0 = viewport.offsetY + (viewport.designHeight - (r.y + r.height)) * s;
    const int left = static_cast<int>(std::floor(x0));
    const int top = static_cast<int>(std::floor(y0));
    rect = SDL_Rect{left, top, std::max(0, static_cast<int>(std::ceil(x0 + r.width * s)) - left),
                    std::max(0, static_cast<int>(std::ceil(y0 + r.height * s)) - top)};
  }
  SDL_RenderSetClipRect(renderer, &rect);
}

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

SDL_Texture* SdlRenderBackend::Upload(const std::shared_ptr<Texture>& texture, const SdlTexture*& sdlTexture) {
  sdlTexture = dynamic_cast<const SdlTexture*>(texture.get());
  if (sdlTexture == nullptr) {
    return nullptr;
  }
  auto it = uploads.find(sdlTexture->Serial());
  if (it != uploads.end()) {
    return it->second.texture;
  }
  SDL_Texture* made = MakeTexture(sdlTexture->Pixels(), sdlTexture->Opaque());
  if (made != nullptr) {
    uploads.emplace(sdlTexture->Serial(), Uploaded{texture, made});
  }
  return made;
}

void SdlRenderBackend::Render(const RenderList& list) {
  ++stats.frames;
  stats.draws = 0;
  UpdateViewport(list);
  SDL_RenderSetClipRect(renderer, nullptr);
  currentClip = -2;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, clearColour.r, clearColour.g, clearColour.b, clearColour.a);
  SDL_RenderClear(renderer);
  for (const RenderItem& item : list.items) {
    if (item.color.a <= 0.0f) {
      continue;
    }
    ApplyClip(list, item.clipIndex);
    if (item.kind == RenderItemKind::Image && item.image != nullptr) {
      DrawImage(item);
    } else if (item.kind == RenderItemKind::Text && item.text != nullptr) {
      DrawText(item);
    }
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_RenderFlush(renderer);
  if (stats.frames % 60 == 0) {
    ForgetUnused();
  }
  stats.cachedTexts = texts.size();
}

void SdlRenderBackend::DrawImage(const RenderItem& item) {
  const Image& image = *item.image;
  const Sprite* sprite = image.GetSprite();
  const SDL_Color colour{Channel(item.color.r), Channel(item.color.g), Channel(item.color.b), Channel(item.color.a)};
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
                         sdlTexture != nullptr ? sdlTexture->Opaque() : colour.a == 255};
  emit.Prepare();

  Rect rect = item.localRect;
  if (sprite != nullptr && image.PreserveAspect() && image.Type() != ImageType::Sliced && sw > 0 && sh > 0 &&
      rect.width > 0 && rect.height > 0) {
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
    float l = border->left, r = border->right, b = border->bottom, t = border->top;
    // Borders larger than the rectangle shrink together.
    if (l + r > rect.width && l + r > 0) {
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
    if (std::fabs(d.x) < 1e-4f && std::fabs(d.y) < 1e-4f) continue;
    float rel = (std::atan2(d.y, d.x) - a0) * direction;
    rel = std::fmod(rel, 2 * Pi);
    if (rel < 0) rel += 2 * Pi;
    if (rel > 1e-5f && rel < reach - 1e-5f) points.emplace_back(rel, corner);
  }
  std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Vector2> boundary;
  boundary.reserve(points.size() + 2);
  boundary.push_back(RayToEdge(rect, centre, a0));
  for (const auto& [rel, p] : points) boundary.push_back(p);
  boundary.push_back(RayToEdge(rect, centre, a1));
  emit.Fan(rect, centre, boundary, sx, sy, sw, sh);
}

void SdlRenderBackend::DrawText(const RenderItem& item) {
  const Text& label = *item.text;
  if (label.GetText().empty() || text == nullptr) {
    return;
  }
  const float scale = viewport.scale;
  Sdl::TextStyle style =
      SdlTextMeasurer::Convert(label.Style(), label.Wrap() ? item.localRect.width : 0.0f, scale);
  // Colours are baked into the picture; alpha is applied when drawing, so
  // that a fading label is not rasterised again every frame.
  style.colour = Rgba{Channel(item.color.r), Channel(item.color.g), Channel(item.color.b), 255};
  const TextAnchor anchor = label.Alignment();
  const int column = static_cast<int>(anchor) % 3;
  const int row = static_cast<int>(anchor) / 3;
  style.align = column == 0 ? HorizontalAlign::Left : column == 1 ? HorizontalAlign::Center : HorizontalAlign::Right;

  const ObjectId id = label.Id();
  CachedText& cached = texts[id.slot];
  const bool sameObject = cached.id == id;
  if (!sameObject || cached.version != label.Version() || cached.texture == nullptr) {
    scratchKey = TextRenderer::CacheKey(label.GetText(), style);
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
      if (!pixels->Empty()) {
        cached.texture = MakeTexture(*pixels, false);
        ++stats.textUploads;
      }
    }
    cached.version = label.Version();
  }
  cached.lastFrame = stats.frames;
  if (cached.texture == nullptr) {
    return;
  }
  // Place the block in the node's rectangle (design units, y up).
  const Rect& r = item.localRect;
  const float w = cached.width / scale;
  const float h = cached.height / scale;
  const float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w;
  const float y = row == 0 ? r.y + r.height - h : row == 1 ? r.y + (r.height - h) / 2 : r.y;
  const QuadEmitter emit{*this,
                         item,
                         cached.texture,
                         static_cast<float>(cached.width),
                         static_cast<float>(cached.height),
                         SDL_Color{255, 255, 255, Channel(item.color.a)},
                         false};
  emit.Prepare();
  emit.Quad(Rect{x, y, w, h}, 0, 0, static_cast<float>(cached.width), static_cast<float>(cached.height));
}

void SdlRenderBackend::ForgetUnused() {
  for (auto it = uploads.begin(); it != uploads.end();) {
    if (it->second.owner.expired()) {
      SDL_DestroyTexture(it->second.texture);
      it = uploads.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = texts.begin(); it != texts.end();) {
    if (it->second.lastFrame + 120 < stats.frames) {
      if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
      it = texts.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace Orvane::Engine::Sdl

#pragma once

#include <cstdint>
#include <random>

namespace Orvane::Engine {

// The engine's random source; tests inject a scripted one.
class IRandom {
 public:
  virtual ~IRandom() = default;
  // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  virtual int Range(int minInclusive, int maxExclusive) = 0;
  // A uniform float in [0, 1).
  virtual float Value() = 0;
  virtual std::uint32_t NextUInt() = 0;
};

class DefaultRandom final : public IRandom {
 public:
  explicit DefaultRandom(std::uint32_t seed = std::random_device{}()) : generator_(seed) {}
  int Range(int minInclusive, int maxExclusive) override {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(generator_);
  }
  float Value() override { return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator_); }
  std::uint32_t NextUInt() override { return static_cast<std::uint32_t>(generator_()); }

 private:
  std::mt19937 generator_;
};

}  // namespace Orvane::Engine

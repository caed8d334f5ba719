#include <gtest/gtest.h>

#include "foundation/logging/Logger.h"

namespace Orvane {
namespace {

TEST(LoggerTest, BadFormatArgumentsNeverThrow) {
  EXPECT_NO_THROW(Logger::Log("{0} {1} {7} {", {1}));
  EXPECT_NO_THROW(Logger::LogError("{x}", {}));
}

}  // namespace
}  // namespace Orvane

#include <gtest/gtest.h>

#include "support/TestScene.h"

namespace bus {
namespace {

TEST(SceneModel, FindsOnlyActiveObjects) {
  test::TestScene t;
  GameObject& a = t.object("Bus");
  a.setTag("Player");
  EXPECT_EQ(t.scene().find("Bus"), &a);
  EXPECT_EQ(t.scene().findWithTag("Player"), &a);
  a.setActive(false);
  EXPECT_EQ(t.scene().find("Bus"), nullptr);
  EXPECT_EQ(t.scene().findWithTag("Player"), nullptr);
}

}  // namespace
}  // namespace bus

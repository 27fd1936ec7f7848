// What the drawing relies on without checking, for every design.
#include <gtest/gtest.h>

#include <cstring>

#include "ui/designs/designs.h"

TEST(Designs, EveryDesignFitsTheScreenAsTheDrawingAssumes) {
  for (int i = 0; i < INTERFACE_COUNT; ++i) {
    const InterfaceDesign& d = designs[i];
    SCOPED_TRACE("design " + std::to_string(i));
    EXPECT_EQ(d.windowBytes, d.windowWidth * d.windowHeight * 2);
    EXPECT_GE(d.windowX, 0);
    EXPECT_GE(d.windowY, 0);
    EXPECT_LE(d.windowX + d.windowWidth, 80);
    EXPECT_LE(d.windowY + d.windowHeight, 25);
    EXPECT_LE(d.listX + 40, d.windowWidth);
    EXPECT_LE(d.listY + d.listRows, d.windowHeight);
    EXPECT_LT(d.listTitleY, d.windowHeight);
    EXPECT_LE(d.titleX + 40, 80);
    EXPECT_LE(d.authorX + 40, 80);
    EXPECT_LE(d.scrollBarX + 16, 80);
    EXPECT_LE(d.textTop + d.textRows, 25);
    EXPECT_TRUE(d.slideIn == 0 || d.slideIn == 1);
    if (d.slideIn) {
      EXPECT_LT(2 * d.slideEdge, d.windowWidth);
    }
    // The menu's two rows of five, and every label on the screen and clear of the title.
    for (int e = 0; e < MENU_ENTRIES; ++e) {
      const MenuItem& item = d.menuItems[e];
      ASSERT_NE(item.label, nullptr);
      EXPECT_LE(item.x + static_cast<int>(std::strlen(item.label)), 80) << item.label;
      EXPECT_LE(static_cast<int>(std::strlen(item.label)) + d.listTitleX, d.windowWidth) << item.label;
      EXPECT_EQ(item.y, d.menuItems[e < 5 ? 0 : 5].y) << item.label;
    }
  }
}

TEST(Designs, NoTwoDesignsShareAnImage) {
  for (int i = 0; i < INTERFACE_COUNT; ++i)
    for (int j = i + 1; j < INTERFACE_COUNT; ++j) {
      EXPECT_NE(designs[i].menuScreen, designs[j].menuScreen);
      EXPECT_NE(designs[i].readerScreen, designs[j].readerScreen);
      EXPECT_NE(designs[i].windowTemplate, designs[j].windowTemplate);
      EXPECT_NE(designs[i].menuItems, designs[j].menuItems);
    }
}

TEST(Designs, TheReadersTextWindowIsEmptyInEveryReaderScreen) {
  // The reader draws a short article's lines and leaves the rest of the window as the
  // screen has it: the art must leave those rows blank in the text colours.
  for (int i = 0; i < INTERFACE_COUNT; ++i) {
    const InterfaceDesign& d = designs[i];
    for (int y = d.textTop; y < d.textTop + d.textRows; ++y)
      for (int x = 0; x < 80; ++x) {
        const uint8_t* c = d.readerScreen + (y * 80 + x) * 2;
        ASSERT_TRUE(c[0] == ' ' || c[0] == 0) << "design " << i << " cell " << x << "," << y;
        ASSERT_EQ(c[1] & 0xF0, d.textAttr & 0xF0) << "design " << i << " cell " << x << "," << y;
      }
  }
}

// The section menu and the article list, key by key, on the emulated PC.
#include <gtest/gtest.h>

#include "tests/support/magazine_fixture.h"
#include "ui/screens/article_list.h"
#include "ui/screens/section_menu.h"

using zephy::testing::MagazineTest;
using zephy::testing::numberedText;
using zephy::testing::TestArticle;

namespace {

// The number in each title is the article's index, so the text of a row tells which article is
// drawn there.
std::vector<TestArticle> articles(int n) {
  std::vector<TestArticle> out;
  for (int i = 0; i < n; ++i) out.push_back(numberedText("Article " + std::to_string(i), 3));
  return out;
}

// Every section holds `n` articles.
std::vector<std::vector<TestArticle>> issueOf(int n) { return std::vector<std::vector<TestArticle>>(9, articles(n)); }

class MenuTest : public MagazineTest {};
class ListTest : public MagazineTest {};

}  // namespace

// Left and Right run through all ten entries, so 4 and 5 are neighbours across the two rows, and
// stop at 0 and 9. Up and Down change the entry by five, as from 2 to 7, and do nothing where
// there is no row to go to.
TEST_F(MenuTest, MovesOnTwoRowsOfFive) {
  startWith(issueOf(1));
  struct Case {
    int16_t from, key, to;
  };
  const Case cases[] = {
      {0, KEY_LEFT, 0}, {9, KEY_RIGHT, 9}, {4, KEY_RIGHT, 5}, {5, KEY_LEFT, 4}, {2, KEY_UP, 2},
      {2, KEY_DOWN, 7}, {7, KEY_UP, 2},     {7, KEY_DOWN, 7}, {3, KEY_ESC, 3},   {3, KEY_HOME, 3},
  };
  for (const Case& c : cases) {
    // The selection outlives a run of the menu, so each case first goes left until the move is
    // refused, which is entry 0, and then right to its starting entry.
    while (moveMenuSelection(KEY_LEFT)) {
    }
    for (int i = 0; i < c.from; ++i) moveMenuSelection(KEY_RIGHT);
    type({c.key});
    // -1 means that the menu was still waiting for a key after the one typed: none of these keys
    // leaves it.
    EXPECT_EQ(runUntilIdle([] { runSectionMenu(); }), -1);
    EXPECT_EQ(menuSelection(), c.to) << "from " << c.from << " key " << c.key;
    // The highlight is drawn where the cursor is, in the design's colours.
    const MenuItem& item = currentDesign->menuItems[c.to];
    EXPECT_EQ(cell(PAGE_WORK, item.x, item.y).attribute, currentDesign->menuSelectedAttr);
    // Any entry but the selected one will do: entry 0, or entry 1 when 0 is selected.
    const MenuItem& other = currentDesign->menuItems[c.to == 0 ? 1 : 0];
    EXPECT_EQ(cell(PAGE_WORK, other.x, other.y).attribute, currentDesign->menuAttr);
  }
}

TEST_F(MenuTest, EnterOnQuitReturnsNoneAndOnASectionOpensItsList) {
  startWith(issueOf(2));
  for (int i = 0; i < QUIT_ENTRY; ++i) moveMenuSelection(KEY_RIGHT);
  type({KEY_ENTER});
  EXPECT_EQ(runSectionMenu(), nullptr);
  // Quit is still selected after the return, so the selection goes back to 0 before the one step
  // to section 1.
  while (moveMenuSelection(KEY_LEFT)) {
  }
  moveMenuSelection(KEY_RIGHT);
  type({KEY_ENTER});
  EXPECT_EQ(runSectionMenu(), &contentIndex.sections[1]);
  const InterfaceDesign& d = *currentDesign;
  // The title's position counts from the corner of the window, so the window's own place on the
  // page is added.
  EXPECT_EQ(text(PAGE_WORK, d.windowX + d.listTitleX, d.windowY + d.listTitleY, 3), "uRQ");
}

TEST_F(MenuTest, AnEmptySectionEndsTheProgramWithErrorEleven) {
  // Section 0, the one selected at the start, loses its only article. Enter then finds a count
  // below 1 and ends the program before a list window is opened.
  auto issue = issueOf(1);
  issue[0].clear();
  startWith(issue);
  type({KEY_ENTER});
  EXPECT_EQ(runUntilIdle([] { runSectionMenu(); }), 11);
  EXPECT_EQ(errors.str(), "Invalid section.\n");
}

TEST_F(ListTest, TheSlideUnrollsOneColumnAFrameAndAKeyCutsItShort) {
  startWith(issueOf(3));
  const InterfaceDesign& d = *currentDesign;  // design 0: 56 wide, a 3-column edge
  // The slide waits for one retrace in each pass of its loop, so the frames gone by count the
  // columns it unrolled.
  int64_t before = frame();
  openArticleList(&d, &contentIndex.sections[0]);
  EXPECT_EQ(frame() - before, d.windowWidth - 2 * d.slideEdge + 1);  // 51 frames
  auto whole = pageBytes(PAGE_WORK);

  // Again with a key waiting: the last frame at once, the key gone, nothing else changed.
  closeArticleList(&d);
  // The key is put into the keyboard before the list opens, so the slide finds it in its first
  // pass.
  pcm->m->pressKey({KEY_DOWN, 0});
  before = frame();
  openArticleList(&d, &contentIndex.sections[0]);
  // One pass waits for one retrace; the limit of 2 leaves a frame to spare.
  EXPECT_LE(frame() - before, 2);
  EXPECT_EQ(pcm->m->keyboard.pending(), 0);
  EXPECT_EQ(pageBytes(PAGE_WORK), whole);
  // Had the Down been left for the list, it would have moved the highlight to article 1.
  EXPECT_EQ(listPosition(&contentIndex.sections[0]).selected, 0);
}

// The longest case starts with End on 20 articles, which gives selected 19 and top 7. Thirteen Ups
// then lead to article 6. The first twelve stay within the window, and the last one passes its top
// row and pulls top down to 6.
TEST_F(ListTest, HighlightAndScrollingAtTheEdgesOfTheList) {
  struct Case {
    const char* name;
    int count;
    std::vector<int16_t> keys;
    int16_t selected, top;
  };
  // Design 0 shows 13 rows.
  const Case cases[] = {
      {"one article", 1, {KEY_DOWN, KEY_END, KEY_UP, KEY_HOME}, 0, 0},
      {"one article, end", 1, {KEY_END}, 0, 0},
      {"exactly the rows, end", 13, {KEY_END}, 12, 0},
      {"exactly the rows, down past", 13, std::vector<int16_t>(14, KEY_DOWN), 12, 0},
      {"one more, down past the bottom", 14, std::vector<int16_t>(13, KEY_DOWN), 13, 1},
      {"one more, end", 14, {KEY_END}, 13, 1},
      {"one more, end then home", 14, {KEY_END, KEY_HOME}, 0, 0},
      {"up at the top row scrolls", 20, {KEY_END, KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP,
                                          KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP}, 6, 6},
      {"up on the first article", 5, {KEY_UP}, 0, 0},
      {"page keys only redraw", 20, {KEY_PGDN, KEY_RIGHT, KEY_LEFT}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startWith(issueOf(c.count));
    const InterfaceDesign& d = *currentDesign;
    SectionTable* s = &contentIndex.sections[0];
    openArticleList(&d, s);
    for (int16_t k : c.keys) type({k});
    // None of the keys is Enter or Esc, so the list is still open when they run out, and both its
    // position and its rows can be examined.
    EXPECT_EQ(runUntilIdle([&] { runArticleList(&d, s); }), -1);
    ListPosition p = listPosition(s);
    EXPECT_EQ(p.selected, c.selected);
    EXPECT_EQ(p.top, c.top);
    // The rows on the screen: article top + i on row i, the selected one highlighted.
    int rows = std::min<int>(c.count, d.listRows);
    // A short list is checked only as far as its articles go: 5 articles give 5 rows, 20 give the
    // design's 13.
    for (int i = 0; i < rows; ++i) {
      int16_t y = static_cast<int16_t>(d.windowY + d.listY + i);
      int16_t x = static_cast<int16_t>(d.windowX + d.listX);
      std::string title = "Article " + std::to_string(p.top + i);
      EXPECT_EQ(text(PAGE_WORK, x, y, static_cast<int16_t>(title.size() + 1)), title + " ");
      EXPECT_EQ(cell(PAGE_WORK, x, y).attribute, i == p.selected - p.top ? d.listSelectedAttr : d.listAttr);
    }
    // The next case loads an index of its own, so the entries of this one are released and the
    // index is emptied first.
    for (SectionTable& t : contentIndex.sections) pc::farRelease(t.entries);
    contentIndex = ContentIndex{};
  }
}

TEST_F(ListTest, EscPutsTheMenuBackAndTheTemplateIsCleanAgain) {
  // Design 3's window covers its own labels; they come back exactly.
  startWith(issueOf(4), 3);
  // The page and the template are both copied before the list opens, because opening it writes to
  // both.
  const InterfaceDesign& d = *currentDesign;
  auto menu = pageBytes(PAGE_WORK);
  std::vector<uint8_t> clean(d.windowTemplate, d.windowTemplate + d.windowBytes);
  openArticleList(&d, &contentIndex.sections[0]);
  EXPECT_NE(pageBytes(PAGE_WORK), menu);
  // Down moves to article 1 and redraws the rows on the page only; Esc then closes the list before
  // nullptr is returned.
  type({KEY_DOWN, KEY_ESC});
  EXPECT_EQ(runArticleList(&d, &contentIndex.sections[0]), nullptr);
  EXPECT_EQ(pageBytes(PAGE_WORK), menu);
  EXPECT_EQ(std::vector<uint8_t>(d.windowTemplate, d.windowTemplate + d.windowBytes), clean);
  // The section keeps its place for the next visit.
  EXPECT_EQ(listPosition(&contentIndex.sections[0]).selected, 1);
}

TEST_F(ListTest, AListThatCannotHaveItsBuffersStillClosesCleanly) {
  startWith(issueOf(4), 1);
  auto menu = pageBytes(PAGE_WORK);
  pcm->m->farHeap.setLimit(pcm->m->farHeap.inUse());  // no room for the design's two buffers
  rebuildInterface(1);
  const InterfaceDesign& d = *currentDesign;
  // The template is copied after the rebuild, but the menu page was copied before it. The page
  // comparison at the end therefore covers the rebuild as well as the opening and closing of the
  // list.
  std::vector<uint8_t> clean(d.windowTemplate, d.windowTemplate + d.windowBytes);
  openArticleList(&d, &contentIndex.sections[0]);
  type({KEY_ESC});
  EXPECT_EQ(runArticleList(&d, &contentIndex.sections[0]), nullptr);
  EXPECT_EQ(pageBytes(PAGE_WORK), menu);
  EXPECT_EQ(std::vector<uint8_t>(d.windowTemplate, d.windowTemplate + d.windowBytes), clean);
}

TEST_F(ListTest, ADesignChangeStartsEveryListAtItsFirstArticle) {
  startWith(issueOf(5));
  SectionTable* s = &contentIndex.sections[2];
  openArticleList(currentDesign, s);
  type({KEY_DOWN, KEY_DOWN});
  // The run stops with the list open on article 2. The position is kept outside the run, so it can
  // still be read afterwards.
  runUntilIdle([&] { runArticleList(currentDesign, s); });
  EXPECT_EQ(listPosition(s).selected, 2);
  selectInterface(0);  // already current: changes nothing
  EXPECT_EQ(listPosition(s).selected, 2);
  // The rebuild counts as making a design current even though the number is the same, so the next
  // look at a position clears those of all sections.
  rebuildInterface(0);  // the picker's end, same design
  EXPECT_EQ(listPosition(s).selected, 0);
}

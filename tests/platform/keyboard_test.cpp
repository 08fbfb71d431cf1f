#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <utility>
#include <vector>

#include "platform/x11_key_mirror.h"
#include "platform/x11_keyboard.h"

namespace platform {
namespace {

XKeymap WithKeysDown(std::initializer_list<int> x_keycodes) {
  XKeymap keymap{};
  for (int code : x_keycodes)
    keymap[code / 8] = static_cast<char>(keymap[code / 8] | (1 << (code % 8)));
  return keymap;
}

// A server key map with two symbols per key (unshifted, shifted) for key codes 8 to 255, as
// XGetKeyboardMapping hands it out; keys not listed carry no symbol.
class ServerKeyMap {
 public:
  ServerKeyMap(std::map<int, std::pair<unsigned long, unsigned long>> keys)
      : keysyms_((256 - 8) * 2, NoSymbol) {
    for (const auto& [code, symbols] : keys) {
      keysyms_[(code - 8) * 2] = symbols.first;
      keysyms_[(code - 8) * 2 + 1] = symbols.second;
    }
  }
  KeyCodeTable Codes() const { return KeyCodesFromMapping({8, 2, keysyms_}); }

 private:
  static constexpr unsigned long NoSymbol = 0;
  std::vector<unsigned long> keysyms_;
};

// Today's servers (evdev key codes), with keys that are not the game's beside them: keypad Enter,
// the keypad's arrows and Home, left Shift, Control, letters.
const ServerKeyMap kEvdev({{9, {XK_Escape, 0}},
                           {36, {XK_Return, 0}},
                           {62, {XK_Shift_R, 0}},
                           {110, {XK_Home, 0}},
                           {111, {XK_Up, 0}},
                           {113, {XK_Left, 0}},
                           {114, {XK_Right, 0}},
                           {115, {XK_End, 0}},
                           {116, {XK_Down, 0}},
                           {118, {XK_Insert, 0}},
                           {119, {XK_Delete, 0}},
                           {104, {XK_KP_Enter, 0}},
                           {79, {XK_KP_Home, XK_KP_7}},
                           {80, {XK_KP_Up, XK_KP_8}},
                           {50, {XK_Shift_L, 0}},
                           {37, {XK_Control_L, 0}},
                           {38, {XK_a, XK_A}}});

// Older servers (XFree86 key codes): the arrows and the editing keys sit elsewhere, and evdev's
// Up (111) is Print here.
const ServerKeyMap kXFree86({{9, {XK_Escape, 0}},
                             {36, {XK_Return, 0}},
                             {62, {XK_Shift_R, 0}},
                             {97, {XK_Home, 0}},
                             {98, {XK_Up, 0}},
                             {100, {XK_Left, 0}},
                             {102, {XK_Right, 0}},
                             {103, {XK_End, 0}},
                             {104, {XK_Down, 0}},
                             {106, {XK_Insert, 0}},
                             {107, {XK_Delete, 0}},
                             {108, {XK_KP_Enter, 0}},
                             {111, {XK_Print, 0}},
                             {80, {XK_KP_Up, XK_KP_8}},
                             {50, {XK_Shift_L, 0}}});

struct PressCase {
  const char* what;
  const ServerKeyMap* map;
  int x_keycode;
  int scan_code;  // 0: no game key
};

TEST(KeyStateFromXKeymap, EachKeyLandsOnTheScanCodeOfItsSymbol) {
  const PressCase cases[] = {
      {"evdev Escape", &kEvdev, 9, scan::kEscape},
      {"evdev Return", &kEvdev, 36, scan::kReturn},
      {"evdev Shift_R", &kEvdev, 62, scan::kRightShift},
      {"evdev Home", &kEvdev, 110, scan::kHome},
      {"evdev Up", &kEvdev, 111, scan::kUp},
      {"evdev Left", &kEvdev, 113, scan::kLeft},
      {"evdev Right", &kEvdev, 114, scan::kRight},
      {"evdev End", &kEvdev, 115, scan::kEnd},
      {"evdev Down", &kEvdev, 116, scan::kDown},
      {"evdev Insert", &kEvdev, 118, scan::kInsert},
      {"evdev Delete", &kEvdev, 119, scan::kDelete},
      {"evdev keypad Enter", &kEvdev, 104, 0},
      {"evdev keypad Home", &kEvdev, 79, 0},
      {"evdev keypad Up", &kEvdev, 80, 0},
      {"evdev Shift_L", &kEvdev, 50, 0},
      {"evdev Control_L", &kEvdev, 37, 0},
      {"evdev letter", &kEvdev, 38, 0},
      {"evdev unmapped", &kEvdev, 200, 0},
      {"xfree86 Escape", &kXFree86, 9, scan::kEscape},
      {"xfree86 Return", &kXFree86, 36, scan::kReturn},
      {"xfree86 Shift_R", &kXFree86, 62, scan::kRightShift},
      {"xfree86 Home", &kXFree86, 97, scan::kHome},
      {"xfree86 Up", &kXFree86, 98, scan::kUp},
      {"xfree86 Left", &kXFree86, 100, scan::kLeft},
      {"xfree86 Right", &kXFree86, 102, scan::kRight},
      {"xfree86 End", &kXFree86, 103, scan::kEnd},
      {"xfree86 Down", &kXFree86, 104, scan::kDown},
      {"xfree86 Insert", &kXFree86, 106, scan::kInsert},
      {"xfree86 Delete", &kXFree86, 107, scan::kDelete},
      {"xfree86 Print at evdev's Up", &kXFree86, 111, 0},
      {"xfree86 keypad Enter", &kXFree86, 108, 0},
      {"xfree86 nothing at evdev's Down", &kXFree86, 116, 0},
      {"xfree86 nothing at evdev's Delete", &kXFree86, 119, 0},
  };
  for (const PressCase& c : cases) {
    const KeyState keys = KeyStateFromXKeymap(WithKeysDown({c.x_keycode}), c.map->Codes());
    for (int code = 0; code < 256; ++code) {
      EXPECT_EQ(keys[code], code != 0 && code == c.scan_code ? 0x80 : 0)
          << c.what << " at scan code " << code;
    }
  }
}

TEST(KeyStateFromXKeymap, SeveralKeysAtOnce) {
  const KeyState keys = KeyStateFromXKeymap(WithKeysDown({102, 98, 62}), kXFree86.Codes());
  EXPECT_EQ(keys[scan::kRight], 0x80);
  EXPECT_EQ(keys[scan::kUp], 0x80);
  EXPECT_EQ(keys[scan::kRightShift], 0x80);
  EXPECT_EQ(keys[scan::kLeft], 0);
}

TEST(KeyCodesFromMapping, ASymbolOnTwoKeysCountsOnBothAndShiftedSymbolsNot) {
  const ServerKeyMap map({{36, {XK_Return, 0}},
                          {200, {XK_Return, 0}},
                          {90, {XK_a, XK_Up}},
                          {91, {XK_KP_Delete, XK_Delete}}});
  const KeyCodeTable codes = map.Codes();
  EXPECT_EQ(codes[36], scan::kReturn);
  EXPECT_EQ(codes[200], scan::kReturn);
  EXPECT_EQ(codes[90], 0);
  EXPECT_EQ(codes[91], 0);
  const KeyState keys = KeyStateFromXKeymap(WithKeysDown({200}), codes);
  EXPECT_EQ(keys[scan::kReturn], 0x80);
}

// Mappings that do not fit a key code table are read as far as they fit, never past its end.
TEST(KeyCodesFromMapping, OddMappingsStayInBounds) {
  const std::vector<unsigned long> ups(600, XK_Up);
  struct Case {
    const char* what;
    KeyboardMapping mapping;
    int expected_up_codes;
  };
  const Case cases[] = {
      {"no symbols per key", {8, 0, ups}, 0},
      {"negative first code", {-5, 1, ups}, 0},
      {"more keys than codes", {8, 1, ups}, 248},
      {"three symbols per key", {250, 3, ups}, 6},
      {"a partial last key", {254, 4, {ups.data(), 5}}, 2},
  };
  for (const Case& c : cases) {
    const KeyCodeTable codes = KeyCodesFromMapping(c.mapping);
    int up_codes = 0;
    for (uint8_t scan_code : codes) up_codes += scan_code == scan::kUp;
    EXPECT_EQ(up_codes, c.expected_up_codes) << c.what;
  }
}

TEST(X11Keyboard, ReadsBeforeAcquireFail) {
  X11Keyboard keyboard;
  KeyState keys{};
  EXPECT_THROW(keyboard.GetDeviceState(keys), std::runtime_error);
}

// The key bitmap kept between reads of the server's: a press whose release never reaches this
// client (the focus moved away) holds the key only until the next read, which comes at once when
// the game's window gains the focus and at the latest a period after the last.
TEST(X11KeyMirror, AReleaseThatNeverArrivesHoldsAKeyOnlyUntilTheNextRead) {
  constexpr int kUp = 111;
  using std::chrono::milliseconds;
  const X11KeyMirror::Clock::time_point start{std::chrono::seconds(100)};
  const XKeymap all_up{};
  struct Step {
    enum { kPress, kRelease, kFocus, kWait } what;
    int at_ms;
    bool due, held;  // after the step: a read of the server due, Up held
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases{
      {"the release lost, found by the periodic read",
       {{Step::kPress, 10, false, true},
        {Step::kWait, 999, false, true},
        {Step::kWait, 1000, true, false}}},
      {"the release lost, found when the focus comes back",
       {{Step::kPress, 10, false, true}, {Step::kFocus, 20, true, false}}},
      {"raw events between reads",
       {{Step::kPress, 10, false, true}, {Step::kRelease, 20, false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    X11KeyMirror mirror;
    EXPECT_TRUE(mirror.RereadDue(start));  // nothing read yet
    mirror.Reread(all_up, start);
    for (const Step& step : c.steps) {
      const auto now = start + milliseconds(step.at_ms);
      if (step.what == Step::kPress || step.what == Step::kRelease) {
        mirror.Apply(kUp, step.what == Step::kPress);
      } else if (step.what == Step::kFocus) {
        mirror.FocusGained();
      }
      EXPECT_EQ(mirror.RereadDue(now), step.due) << "at " << step.at_ms << " ms";
      // As the keyboard does: the server's bitmap (the key is up there) when a read is due.
      if (mirror.RereadDue(now)) mirror.Reread(all_up, now);
      const KeyState keys = KeyStateFromXKeymap(mirror.Keymap(), kEvdev.Codes());
      EXPECT_EQ(keys[scan::kUp] != 0, step.held) << "at " << step.at_ms << " ms";
    }
  }
}

// A read of the server's bitmap asked for without waiting: the answer tells of keys as they were
// when the server read them; raw events that came while it was on its way are newer and win.
TEST(X11KeyMirror, EventsWhileAnAnswerIsOnItsWayWinOverIt) {
  constexpr int kUp = 111, kLeft = 113;
  const X11KeyMirror::Clock::time_point start{std::chrono::seconds(100)};
  X11KeyMirror mirror;
  mirror.Reread(XKeymap{}, start);
  mirror.Apply(kUp, true);
  mirror.Apply(kLeft, true);  // its release will never arrive
  const auto asked = start + X11KeyMirror::kRereadPeriod;
  ASSERT_TRUE(mirror.RereadDue(asked));
  mirror.Requested(asked);
  EXPECT_FALSE(mirror.RereadDue(asked + std::chrono::seconds(5)));  // one request at a time
  mirror.Apply(kUp, false);  // after the server read its bitmap
  mirror.Reread(WithKeysDown({kUp}), asked + std::chrono::milliseconds(30));
  const KeyState keys = KeyStateFromXKeymap(mirror.Keymap(), kEvdev.Codes());
  EXPECT_EQ(keys[scan::kUp], 0);
  EXPECT_EQ(keys[scan::kLeft], 0);
  EXPECT_FALSE(mirror.RereadDue(asked + std::chrono::milliseconds(999)));
  EXPECT_TRUE(mirror.RereadDue(asked + X11KeyMirror::kRereadPeriod));
}

// What a read hands the game: a key pressed since the last read counts as held once, even when it
// was let go before the read came, and whatever reads of the server's bitmap came between.
TEST(X11KeyMirror, APressBetweenTwoReadsCountsAtTheNextReadOnly) {
  constexpr int kReturn = 36;
  const X11KeyMirror::Clock::time_point start{std::chrono::seconds(100)};
  enum Action { kPress, kRelease, kAsk, kAnswer, kReadHeld, kReadUp };
  struct Case {
    const char* name;
    std::vector<Action> actions;
  };
  const Case cases[] = {
      {"one tap", {kPress, kRelease, kReadHeld, kReadUp, kReadUp}},
      {"five taps count as one",
       {kPress, kRelease, kPress, kRelease, kPress, kRelease, kPress, kRelease, kPress, kRelease,
        kReadHeld, kReadUp}},
      {"a tap at each of two reads",
       {kPress, kRelease, kReadHeld, kPress, kRelease, kReadHeld, kReadUp}},
      {"held over reads, then let go", {kPress, kReadHeld, kReadHeld, kRelease, kReadUp}},
      {"let go and pressed again between reads",
       {kPress, kReadHeld, kRelease, kPress, kReadHeld, kRelease, kReadUp}},
      {"a tap while the server's bitmap is on its way",
       {kAsk, kPress, kRelease, kAnswer, kReadHeld, kReadUp}},
      {"a tap before the server's bitmap is asked for",
       {kPress, kRelease, kAsk, kAnswer, kReadHeld, kReadUp}},
      {"no press: the server's bitmap alone", {kAsk, kAnswer, kReadUp}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    X11KeyMirror mirror;
    mirror.Reread(XKeymap{}, start);
    int step = 0;
    for (Action action : c.actions) {
      ++step;
      switch (action) {
        case kPress:
        case kRelease:
          mirror.Apply(kReturn, action == kPress);
          break;
        case kAsk:
          mirror.Requested(start);
          break;
        case kAnswer:
          mirror.Reread(XKeymap{}, start);  // the server saw the key up
          break;
        case kReadHeld:
        case kReadUp: {
          const KeyState keys = KeyStateFromXKeymap(mirror.Read(), kEvdev.Codes());
          EXPECT_EQ(keys[scan::kReturn] != 0, action == kReadHeld) << "step " << step;
          break;
        }
      }
    }
  }
}

}  // namespace
}  // namespace platform

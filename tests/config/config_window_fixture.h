/*
 * Gives each settings window test a fresh temporary directory, a dialogs object that records
 * messages instead of showing them, and helpers that work the widgets. A test can put a pondix.cfg
 * in place, open the window on it, choose or click, and then look at the file's bytes, the
 * recorded messages or the current choice. Open creates form_, so it has to come before Choose and
 * Choice.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "config/frm_config.h"
#include "platform/dialogs.h"

namespace config_test {

struct Shown {
  std::string text, title;
  platform::MessageIcon icon;
};

class RecordingDialogs : public platform::Dialogs {
 public:
  void MessageBox(const std::string& text, const std::string& title,
                  platform::MessageIcon icon) override {
    shown.push_back({text, title, icon});
  }
  std::string InputBox(const std::string&, const std::string&) override { return {}; }
  std::vector<Shown> shown;
};

// Builds "A\r\nB\r\n..." from lines.
inline std::string File(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

inline const std::string kGameDefault =
    File({"FALSE", "640", "480", "FALSE", "TRUE", "FALSE", "18"});

// A program directory of its own per test, with the shipped pictures when the build made them.
class ConfigWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the string must be writable, and
    // afterwards it holds the real path.
    std::string pattern = ::testing::TempDir() + "pondix_config_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    for (const char* name : {"skin.bmp", "monitor.bmp"}) {
      std::filesystem::copy_file(std::filesystem::path(PONDIX_BIN_DIR) / name, dir_ / name);
    }
  }
  void TearDown() override {
    // The window goes before the directory it works in. A failed removal is ignored and does not
    // fail the test.
    form_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  void Put(const std::string& bytes) {
    std::ofstream(dir_ / "pondix.cfg", std::ios::binary) << bytes;
  }
  std::string Bytes() const {
    std::ifstream in(dir_ / "pondix.cfg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Opens the window on the current file; false when it refused to load.
  bool Open() {
    // The height is read through the lambda at each call, so a test can change desktop_height_
    // even after opening the window.
    form_ = std::make_unique<frmConfig>(config::ConfigEnvironment{
        dialogs_, dir_, dir_ / "pondix.cfg", [this] { return desktop_height_; }});
    return form_->Load();
  }
  void Choose(int entry) {
    // Setting a value from code does not run an FLTK widget's callback, so it is called by hand,
    // as a user's choice would do.
    form_->lstDisplay->value(entry);
    form_->lstDisplay->do_callback();
  }
  void Click(Fl_Widget* button) { button->do_callback(); }
  std::string Choice() const {
    const char* text = form_->lstDisplay->text();
    return text ? text : "";
  }

  std::filesystem::path dir_;
  RecordingDialogs dialogs_;
  int desktop_height_ = 1024;
  std::unique_ptr<frmConfig> form_;
};

}  // namespace config_test

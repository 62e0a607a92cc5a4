#pragma once
// tTempInstallFolder, a temporary install folder with its "fpgaFiles/" folder, named in the registry for
// the length of a test; removed at the end.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "win32Control/control.h"

namespace holvaruTest {

inline std::u16string widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A temporary install folder with its "fpgaFiles/" folder, named in the
// registry's install-path value; removed again at the end of the test.
class tTempInstallFolder {
 public:
  static constexpr char kKey[] = "SOFTWARE\\Wow6432Node\\Qorvane\\QV-Vantor\\CurrentVersion";

  tTempInstallFolder() {
    char pattern[] = "/tmp/holvaru-install-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    _root = made != nullptr ? made : "/tmp";
    std::filesystem::create_directories(_root + "/fpgaFiles");
    setPath(_root + "/");
  }
  ~tTempInstallFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_root, ignored);
  }
  tTempInstallFolder(const tTempInstallFolder&) = delete;
  tTempInstallFolder& operator=(const tTempInstallFolder&) = delete;

  const std::string& root() const { return _root; }
  void setPath(const std::string& path) {
    win32Control::registrySetString(win32Control::tView::k64, kKey, "Path", widen(path));
  }
  // Writes bytes to <root>/<relative>.
  void write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path file = std::filesystem::path(_root) / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::string _root;
};

}  // namespace holvaruTest

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <new>
#include <string>

#include "win32/file.h"
#include "win32Control/control.h"

namespace {

using win32Control::tFileFault;

std::atomic<tFileFault> gNextFault{tFileFault::kNone};
std::atomic<std::size_t> gShortReadBytes{0};
std::atomic<std::int64_t> gOpenFiles{0};

struct tCookie {
  int fd = -1;
  tFileFault fault = tFileFault::kNone;
  std::size_t readLeft = 0;  // bytes still delivered under a short-read fault
};

ssize_t cookieRead(void* cookie, char* buffer, std::size_t size) {
  auto* c = static_cast<tCookie*>(cookie);
  if (c->fault == tFileFault::kShortRead) {
    if (size > c->readLeft) size = c->readLeft;
    if (size == 0) return 0;
  }
  const ssize_t n = ::read(c->fd, buffer, size);
  if (n > 0 && c->fault == tFileFault::kShortRead) c->readLeft -= static_cast<std::size_t>(n);
  return n;
}

int cookieSeek(void* cookie, off64_t* offset, int whence) {
  auto* c = static_cast<tCookie*>(cookie);
  if ((whence == SEEK_END && c->fault == tFileFault::kSeekEnd) ||
      (whence == SEEK_SET && c->fault == tFileFault::kSeekStart) ||
      (whence == SEEK_CUR && c->fault == tFileFault::kUnknownSize))
    return -1;
  const off64_t position = ::lseek64(c->fd, *offset, whence);
  if (position < 0) return -1;
  *offset = position;
  return 0;
}

int cookieClose(void* cookie) {
  auto* c = static_cast<tCookie*>(cookie);
  const int result = ::close(c->fd);
  delete c;
  --gOpenFiles;
  return result;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Host path of a wide path: UTF-8, backslashes as slashes.
std::string hostPath(const WCHAR* path) {
  std::string out;
  for (const WCHAR* p = path; *p != 0; ++p) {
    char32_t c = *p;
    if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(p[1]) - 0xDC00);
      ++p;
    }
    if (c == u'\\') c = u'/';
    appendUtf8(out, c);
  }
  return out;
}

}  // namespace

std::FILE* _wfopen(const WCHAR* path, const WCHAR* mode) noexcept {
  if (path == nullptr || mode == nullptr || mode[0] != u'r') return nullptr;
  for (const WCHAR* m = mode + 1; *m != 0; ++m)
    if (*m != u'b') return nullptr;  // read-only streams are all the module opens
  const tFileFault fault = gNextFault.exchange(tFileFault::kNone);
  if (fault == tFileFault::kOpen) return nullptr;
  std::string host;
  try {
    host = hostPath(path);
  } catch (...) {
    return nullptr;
  }
  auto* cookie = new (std::nothrow) tCookie{-1, fault, gShortReadBytes.load()};
  if (cookie == nullptr) return nullptr;
  cookie->fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (cookie->fd < 0) {
    delete cookie;
    return nullptr;
  }
  std::FILE* file = ::fopencookie(cookie, "r", {cookieRead, nullptr, cookieSeek, cookieClose});
  if (file == nullptr) {
    ::close(cookie->fd);
    delete cookie;
    return nullptr;
  }
  ++gOpenFiles;
  return file;
}

namespace win32Control {
void injectFileFault(tFileFault fault, std::size_t shortReadBytes) {
  gShortReadBytes = shortReadBytes;
  gNextFault = fault;
}
std::int64_t openFiles() { return gOpenFiles.load(); }
}  // namespace win32Control

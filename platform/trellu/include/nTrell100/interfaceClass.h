#pragma once
// TRELL_DEFINE_INTERFACE registers an interface as a class that cannot be instantiated, so a host can name
// it (tClass::forName) when it asks an object for it. One use per interface, in the library that owns it.

#include "nTrell100/class.h"
#include "nTrell100/object.h"

#define TRELL_DEFINE_INTERFACE(Interface, name)                                                  \
  const ::nTrell100::tClassID& Interface::classID() noexcept {                                   \
    static const ::nTrell100::tClassID id{name};                                                 \
    return id;                                                                                   \
  }                                                                                              \
  static const ::nTrell100::tClassImplementation TRELL_INTERFACE_CONCAT(gInterface_, __LINE__) { \
    name, Interface::classID(), nullptr, nullptr                                                 \
  }
#define TRELL_INTERFACE_CONCAT_INNER(a, b) a##b
#define TRELL_INTERFACE_CONCAT(a, b) TRELL_INTERFACE_CONCAT_INNER(a, b)

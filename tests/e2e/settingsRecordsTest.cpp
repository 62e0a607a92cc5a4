// The settings records through the real libholvaru.so, by class name only.
#include <gtest/gtest.h>

#include <string>

#include "nPavo100/primitiveSettings.h"
#include "nTrell100/class.h"
#include "nTrell100/objectStream.h"
#include "runtime/settings/recordClassNames.h"
#include "win32/loader.h"

namespace {

using nHolvar100::kSettingsRecordClassNames;

TEST(SettingsRecordsThroughTheModule, RegisteredAtLoadUsableByNameAndGoneAtUnload) {
  HMODULE module = LoadLibraryA(HOLVARU_MODULE_PATH);
  ASSERT_NE(module, nullptr);
  for (const char* name : kSettingsRecordClassNames) {
    const nTrell100::tClass* cls = nTrell100::tClass::forName(name);
    ASSERT_NE(cls, nullptr) << name;
    std::int32_t status = 0;
    nTrell100::tObject* record = cls->newInstance(status);
    auto* externalizable = nTrell100::cast<nTrell100::iExternalizable>(record);
    auto* settings = nTrell100::cast<nPavo100::iPrimitiveSettings>(record);
    ASSERT_NE(externalizable, nullptr) << name;
    ASSERT_NE(settings, nullptr) << name;
    settings->setRuntimePrimitiveID(42, status);

    nTrell100::tMemoryObjectWriter writer;
    externalizable->writeExternal(writer, status);
    nTrell100::tObject* copy = nTrell100::cast<nTrell100::iCloneable>(record)->clone(status);
    nTrell100::tObject* fresh = cls->newInstance(status);
    nTrell100::tMemoryObjectReader reader(writer.bytes());
    nTrell100::cast<nTrell100::iExternalizable>(fresh)->readExternal(reader, status);
    EXPECT_EQ(status, 0) << name;
    EXPECT_EQ(nTrell100::cast<nPavo100::iPrimitiveSettings>(fresh)->getRuntimePrimitiveID(status), 42u) << name;
    EXPECT_EQ(nTrell100::cast<nPavo100::iPrimitiveSettings>(copy)->getRuntimePrimitiveID(status), 42u) << name;
    for (nTrell100::tObject* object : {record, copy, fresh}) cls->deleteInstance(object, status);
  }
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(nTrell100::tClass::forName(kSettingsRecordClassNames[0]), nullptr);
}

}  // namespace

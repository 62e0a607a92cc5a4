#pragma once
// The HID class library: preparsed data and the report lengths of an open
// HID device.
#include "win32/types.h"

// HID class library: the report lengths of an open HID device.
struct tHidPreparsedData;
using PHIDP_PREPARSED_DATA = tHidPreparsedData*;
using NTSTATUS = LONG;

inline constexpr NTSTATUS HIDP_STATUS_SUCCESS = 0x00110000;
inline constexpr NTSTATUS HIDP_STATUS_INVALID_PREPARSED_DATA = static_cast<NTSTATUS>(0xC0110001u);

// Report byte lengths include the report ID byte.
struct HIDP_CAPS {
  USHORT Usage = 0;
  USHORT UsagePage = 0;
  USHORT InputReportByteLength = 0;
  USHORT OutputReportByteLength = 0;
  USHORT FeatureReportByteLength = 0;
  USHORT Reserved[17] = {};
  USHORT NumberLinkCollectionNodes = 0;
  USHORT NumberInputButtonCaps = 0;
  USHORT NumberInputValueCaps = 0;
  USHORT NumberInputDataIndices = 0;
  USHORT NumberOutputButtonCaps = 0;
  USHORT NumberOutputValueCaps = 0;
  USHORT NumberOutputDataIndices = 0;
  USHORT NumberFeatureButtonCaps = 0;
  USHORT NumberFeatureValueCaps = 0;
  USHORT NumberFeatureDataIndices = 0;
};

BOOLEAN HidD_GetPreparsedData(HANDLE device, PHIDP_PREPARSED_DATA* preparsedData) noexcept;
NTSTATUS HidP_GetCaps(PHIDP_PREPARSED_DATA preparsedData, HIDP_CAPS* capabilities) noexcept;
BOOLEAN HidD_FreePreparsedData(PHIDP_PREPARSED_DATA preparsedData) noexcept;

// A thermocouple read of 1024 samples from an instant simulated device,
// scaled through the channel's expression, against a plain loop making the
// same HID calls with a prebuilt request and doing the arithmetic inline.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "devices/thermocouple/brindleInputStream.h"
#include "devices/thermocouple/brindleScaling.h"
#include "halmuControl/scaling.h"
#include "win32/file.h"
#include "win32/kernel.h"
#include "win32Control/hid.h"

namespace {

constexpr char kPath[] = "\\\\?\\hid#vid_3923&pid_74b7&mi_00#bench";
constexpr std::uint32_t kSamples = 1024;

win32Control::tSimulatedHIDDevice& benchDevice() {
  win32Control::resetSimulatedHIDDevices();
  auto& device = win32Control::simulatedHIDDevice(kPath);
  for (std::uint32_t i = 0; i < 64; ++i) device.thermocoupleWords.push_back(0x01234567u + i * 0x1111u);
  device.thermocoupleWords.push_back(0x00ABCDE0u);
  return device;
}

void streamAndExpression(benchmark::State& state) {
  auto& simulated = benchDevice();
  nHolvar100::tStatusRecord record;
  nHolvar100::tPlexBrindleDevice device(kPath, record);
  nHoldex100::tBrindleInputStream stream;
  stream.setKind(nHoldex100::tBrindleInputStream::kThermocouple);
  stream.setDevice(&device);
  nWenda100::tStatus2 status;
  nHoldex100::tBrindleInputScaling chain;
  chain.placeRawData(1, 0, 20, 4, false, status);
  chain.setScale(nHoldex100::thermocoupleScaling(std::bit_cast<std::uint32_t>(1.0f), 0, status), status);
  std::vector<std::uint32_t> codes(kSamples);
  halmuControl::tScalingContext context;
  context.setRawBlock(chain.rawData(), codes);
  std::uint32_t changed = 0;
  nFluv100::iScaler* scaler = chain.fetch(changed, status)->createScaler(context, status);
  std::vector<double> volts(kSamples);
  for (auto _ : state) {
    simulated.requests.clear();
    stream.read(kSamples, 100000, codes.data(), nullptr, nullptr, status);
    scaler->scale(volts.data(), kSamples, status);
    benchmark::DoNotOptimize(volts.data());
  }
  delete scaler;
  if (status.isFatal() || codes[kSamples - 1] != 0xABCDEu) state.SkipWithError("the read failed");
}
BENCHMARK(streamAndExpression)->Unit(benchmark::kMicrosecond);

// One overlapped transfer waited for, as the transport does.
bool transfer(HANDLE handle, bool reading, std::uint8_t* report, DWORD length) {
  OVERLAPPED overlapped{};
  DWORD transferred = 0;
  const BOOL started = reading ? ReadFile(handle, report, length, nullptr, &overlapped)
                               : WriteFile(handle, report, length, nullptr, &overlapped);
  if (!started && GetLastError() != static_cast<DWORD>(ERROR_IO_PENDING)) return false;
  return GetOverlappedResultEx(handle, &overlapped, &transferred, 1000, FALSE) && transferred == length;
}

void plainLoop(benchmark::State& state) {
  auto& simulated = benchDevice();
  HANDLE handle =
      CreateFileA(kPath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  // The thermocouple command's frame: ID, 0, L = 14, command 0x42, u16 1,
  // status 0; zero to the report's end.
  std::uint8_t request[65] = {0xD5, 0, 14, 0, 0x42, 0, 0, 0, 1, 0};
  std::uint8_t reply[65];
  const double gain = static_cast<double>((std::bit_cast<float>(0x3615C28Fu) * 0.0625f) * 1.0f);
  const double offset = static_cast<double>(std::bit_cast<float>(0xBF95C28Fu) * 0.0625f);
  std::vector<double> volts(kSamples);
  bool ok = true;
  for (auto _ : state) {
    simulated.requests.clear();
    for (std::uint32_t i = 0; i < kSamples; ++i) {
      ok = transfer(handle, false, request, sizeof request) && transfer(handle, true, reply, sizeof reply) && ok;
      std::uint32_t raw;
      std::memcpy(&raw, reply + 8, 4);
      volts[i] = gain * static_cast<double>((raw >> 4) & 0xFFFFFu) + offset;
    }
    benchmark::DoNotOptimize(volts.data());
  }
  CloseHandle(handle);
  // The device's last word repeats: the loop read what the stream reads.
  if (volts[kSamples - 1] != gain * static_cast<double>(0xABCDEu) + offset) ok = false;
  if (!ok) state.SkipWithError("a transfer failed or the replies were not the device's words");
}
BENCHMARK(plainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

// The whole dialogue on random key streams: whatever is typed, the run ends only through
// the end sequence (orderly, a fatal error report, the interruption), with the console
// given back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "console/message_table.h"
#include "dialogue/dialogue.h"
#include "fault/fatal_error.h"
#include "fuzz_check.h"
#include "key_stream.h"
#include "support/console_rig.h"
#include "support/fakes.h"

using namespace veldran;

namespace {

// The statuses a run can end with: orderly, the arithmetic faults, input past the end of
// a redirected file, and the interruption.
bool isProgramEnd(int status) {
    return status == 0 || status == errorIllegalCall || status == errorOverflow ||
           status == errorInputPastEnd || status == kMessageInterrupted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    testing::FakeKeySource keys(data[0] & 1);
    testing::FakeDisplay display(data[0] & 2);
    for (Key key : fuzzing::decodeKeys(data + 1, size - 1))
        keys.key(key);
    testing::ConsoleRig console(keys, display);
    try {
        runDialogue(console);
    } catch (const ProgramExit& exit) {
        if (!isProgramEnd(exit.endStatus)) {
            std::fprintf(stderr, "ended with status %d\n", exit.endStatus);
            std::abort();
        }
        FUZZ_CHECK(display.restores >= 1);
        return 0;
    } catch (...) {
        FUZZ_CHECK(!"the run ended by something other than the end sequence");
    }
    return 0;
}

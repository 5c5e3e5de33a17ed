#include "dialogue/dialogue.h"

namespace veldran {

void runDialogue(Console& console) { console.end.endProgram(); }

}  // namespace veldran

#pragma once

#include "report/pango_text.h"

namespace veldran::report {

// The type sizes of the document, in points.
inline const TextStyle titleText{17, true};
inline const TextStyle callsignText{24, true};
inline const TextStyle headingText{11.5, true};
inline const TextStyle subheadingText{9.5, true};
inline const TextStyle bodyText{9};
inline const TextStyle smallText{8};

}  // namespace veldran::report

#pragma once
#include <string>
#include <vector>

#include "core/platform.h"

namespace zorvane {

// Prints plain text lines the way a text file written to the printer comes out: no margin;
// each line at the left edge and lower than the one before by its tallest piece plus 2
// pixels (an empty line by the character height); a line wider than the page goes on
// below; a new page once the next line would come within two character heights of the
// bottom. Throws PrintError from the canvas.
void PrintLines(const std::vector<std::string>& lines, PrintCanvas& canvas);

}  // namespace zorvane

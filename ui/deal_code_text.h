// A refused deal code's reason in the player's language, for the window's
// message box and the command line's stderr alike.
#pragma once

#include <QString>

#include "game/deal_code.h"

namespace vuvoza {

// The reason DescribeRefusal gives, translated in the context "DealCode".
QString RefusalText(const DealCodeRefusal& refusal);

}  // namespace vuvoza

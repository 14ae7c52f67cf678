/*
 * Reads an integer in a loop that ends only on a value in lo..hi, both bounds included.
 */
#include "output/range_field.h"

#include <string>

#include "platform/console.h"
#include "screen/fields.h"

int16_t ReadFieldInRange(int x, int y, int w, int lo, int hi, int message_row,
                         std::string_view refusal) {
  bool refused = false;
  for (;;) {
    BlankField(x, y, w);
    const int16_t value = ReadIntField("");
    if (value >= lo && value <= hi) {
      if (refused) {
        // Blanking the message moves the cursor, so its place is restored afterwards; BlankField
        // counts rows from 0, GotoXY from 1.
        const int col = Con().WhereX();
        const int row = Con().WhereY();
        BlankField(0, message_row - 1, static_cast<int>(refusal.size()));
        Con().GotoXY(col, row);
      }
      return value;
    }
    refused = true;
    Con().GotoXY(1, message_row);
    Con().Write(refusal);
  }
}

/*
 * Splits CSV text into rows of cells in one pass, carrying the current cell, the current row and
 * the quote state from character to character.
 */
#include "services/localization/csv_reader.h"

namespace dv::services {

std::vector<std::vector<std::string>> CSVReader::ParseFromString(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    bool isInQuotes = false;
    bool isCellBegun = false;

    for (std::size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        if (character == '\r') {
            continue;
        }
        isCellBegun = true;
        if (character == '"') {
            // Skips the second quote of the pair, so that it does not end the quoted part.
            if (isInQuotes && text.substr(index + 1).starts_with('"')) {
                cell += text[++index];
            } else {
                isInQuotes = !isInQuotes;
            }
        } else if (isInQuotes || (character != ',' && character != '\n')) {
            cell += character;
        } else {
            row.push_back(std::exchange(cell, {}));
            isCellBegun = false;
            if (character == '\n') {
                rows.push_back(std::exchange(row, {}));
            }
        }
    }

    // Takes the last cell when no line break follows it. A final pair of quotes counts as a cell
    // too, although it is empty.
    if (isCellBegun) {
        row.push_back(cell);
    }
    if (!row.empty()) {
        rows.push_back(row);
    }
    return rows;
}

} // namespace dv::services

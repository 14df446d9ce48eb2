#pragma once

namespace dv::services::CSVReader {

/// The rows and their cells. Quotes protect commas and line breaks, and two of them stand for one. Carriage returns are
/// dropped everywhere, and an empty line is a row of one empty cell.
std::vector<std::vector<std::string>> ParseFromString(std::string_view text);

} // namespace dv::services::CSVReader

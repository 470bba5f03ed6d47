// A small real table the harnesses that need one start from: a primary key,
// an indexed field, text, date, real and text-blob fields, a few records
// with their blobs, its index files and a dictionary with a procedure, a
// condition and default values. Made once per process; its files are
// written back into the fuzz folder before each input.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace fuzz {

// Field numbers of the model table.
enum ModelField : int { MODEL_ID = 0, MODEL_N, MODEL_NAME, MODEL_MEMO, MODEL_DAY, MODEL_REAL, MODEL_FIELDS };
inline constexpr int kModelRecords = 6;

// The name of the table file in the fuzz folder.
inline constexpr char kModelTable[] = "t.yb";

// The model's files (name in the fuzz folder, bytes).
const std::vector<std::pair<std::string, std::vector<char>>>& modelFiles();

// Writes every file of the model into the fuzz folder; the table's path.
std::string writeModel();

}  // namespace fuzz

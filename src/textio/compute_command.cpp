#include "textio/compute_command.h"

#include <ostream>
#include <sstream>

#include "devices/arithmetic.h"
#include "engine/compute_run.h"
#include "textio/csv.h"
#include "textio/engine_figures.h"
#include "textio/result_row.h"
#include "textio/session.h"
#include "textio/textio.h"
#include "textio/vehicle_file.h"

namespace textio {

namespace {

// The mode codes of finished vehicles the computation run takes: quick-compute and dyno
// (1 to 5) and detailed (-1, -4, -9, -14).
bool Computable(float code) {
  const int m = devices::CInt(code);
  return (m >= 1 && m <= 5) || m == vehicle::mode::kRpmTyped || m == vehicle::mode::kMphTyped ||
         m == vehicle::mode::kEngineAnalysis || m == vehicle::mode::kEngineIgnored;
}

// The name of the parameter's column as the file spells it (an older file may use the name
// table's placeholder); the column's own name when the file has none.
std::string ColumnAsWritten(const Columns& columns, const TextRow& row, int k) {
  for (const std::string& name : row.columns)
    if (columns.Find(name) == k) return name;
  return columns.Name(k);
}

void Report(std::ostream& err, const std::string& file, const std::vector<std::string>& faults) {
  for (const std::string& fault : faults) err << "trapwise: " << file << ": " << fault << "\n";
}

}  // namespace

int ComputeVehicles(const std::string& file, const std::string& text, bool json, std::ostream& out,
                    std::ostream& err) {
  MessageConsole mc;
  std::vector<std::string> notes;
  auto run = MakeRun(mc, notes);
  const Columns columns(*run);
  // The output takes --json; the input is CSV or JSON as its text shows.
  const FileRows rows = ReadVehicleText(text, LooksLikeJson(text), columns);
  if (!rows.faults.empty()) {
    Report(err, file, rows.faults);
    err << "trapwise: nothing was computed\n";
    return kBadInput;
  }
  if (rows.rows.empty()) {
    Report(err, file, {"the file holds no vehicles"});
    return kBadInput;
  }
  std::vector<VehicleText> vehicles;
  std::vector<std::string> faults;
  for (const TextRow& row : rows.rows) {
    CheckedRow checked = CheckRow(*run, columns, row);
    if (checked.vehicle && !Computable(checked.vehicle->p[vehicle::kModeCode]))
      checked.faults.push_back(
          "row " + std::to_string(row.row) + ", column \"" +
          ColumnAsWritten(columns, row, vehicle::kModeCode) + "\": mode code " +
          NumberText(checked.vehicle->p[vehicle::kModeCode]) +
          " is no finished quick-compute, dyno or detailed vehicle (1 to 5, -1, -4, -9, -14)");
    if (checked.faults.empty()) {
      vehicles.push_back(*checked.vehicle);
    } else {
      faults.insert(faults.end(), checked.faults.begin(), checked.faults.end());
    }
  }
  if (!faults.empty()) {
    Report(err, file, faults);
    err << "trapwise: nothing was computed\n";
    return kBadInput;
  }
  for (const std::string& note : notes) err << "trapwise: note: " << note << "\n";

  Json all = Json::array();
  std::ostringstream output;
  if (!json) output << CsvLine(ResultHeader());
  for (const VehicleText& v : vehicles) {
    // Each vehicle is computed in its own slot (slot 1 when the file gives none) from a fresh
    // prediction, as a vehicle loaded from the database is.
    const int slot = v.slot.value_or(1);
    run->A[static_cast<std::size_t>(slot)] = v.p;
    run->VehicleName[static_cast<std::size_t>(slot)] = v.name;
    run->AC = static_cast<float>(slot);
    run->NextFree = vehicle::kMaxVehicles;
    engine::Prediction prediction;
    engine::ComputeVehicle(*run, mc.console(), prediction);
    mc.Collect();
    ResultRow row = FormResultRow(*run, prediction);
    // The engine screens belong to a vehicle with engine analysis.
    if (!prediction.noHorsepower &&
        devices::CInt(v.p[vehicle::kModeCode]) == vehicle::mode::kEngineAnalysis)
      AddEngineFigures(row, *run, prediction);
    row.fields.insert(row.fields.begin(), {"row", std::to_string(v.row)});
    row.messages = mc.TakeMessages();
    if (json) {
      all.push_back(ResultObject(row));
    } else {
      output << CsvLine(ResultCells(row));
    }
  }
  if (json) output << all.dump(2) << "\n";
  return WriteOutput(output.str(), out, err);
}

}  // namespace textio

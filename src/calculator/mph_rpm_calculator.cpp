// The MPH/RPM calculator: one entry line of five fields, one left blank and derived.
#include <cmath>
#include <string>

#include "calculator/calculator.h"
#include "devices/arithmetic.h"
#include "devices/get_key.h"
#include "devices/keys.h"
#include "devices/number_form.h"
#include "engine/speed_relations.h"
#include "vehicle/database_screen.h"
#include "vehicle/help_topics.h"

namespace calculator {

namespace {

namespace keys = devices::keys;

namespace topic = vehicle::topic;
constexpr int kSlipField = 5;
constexpr int kRpmField = 4;
constexpr int kTitleColour = 2;
constexpr int kDigitColour = 3;

// Where the key loop goes next.
enum class Next { kKey, kRedraw, kEntryLine, kValueCheck, kCompute, kReturn };

// The screen's state while it runs; every accepted value goes straight into the slot.
class Calculator {
 public:
  Calculator(devices::Console& c, vehicle::Run& run, vehicle::Services& services, int row,
             int column)
      : c_(c), run_(run), services_(services), p_(run.A[run.Slot()]), r_(row), col_(column) {}

  int Run() {
    Next next = Next::kRedraw;
    std::string key;
    for (;;) {
      switch (next) {
        case Next::kRedraw:
          Redraw();
          [[fallthrough]];
        case Next::kEntryLine:
          EntryLine();
          [[fallthrough]];
        case Next::kKey:
          key = devices::GetKey(c_);
          next = HandleKey(key);
          break;
        case Next::kValueCheck:
          next = ValueCheck(key);
          break;
        case Next::kCompute:
          next = Compute();
          break;
        case Next::kReturn:
          return status_;
      }
    }
  }

 private:
  int Width() const { return devices::CInt(run_.Width[field_]); }
  float Lowest(int k) const { return run_.Limits[k][1]; }
  float Highest(int k) const { return run_.Limits[k][2]; }

  // The title on a cleared screen.
  void Redraw() {
    if (c_.Colour()) {
      c_.screen.Color(kTitleColour, 0);
    } else {
      c_.Reset();
    }
    c_.screen.Clear();
    c_.screen.NewLine();
    c_.screen.NewLine();
    c_.screen.Locate(c_.screen.Row(), 20);
    c_.screen.Print("TRAPWISE MPH/RPM CALCULATOR");
    shown_ = false;
  }

  // The key bar, the headings and the dotted entry line; typing starts at field 1.
  void EntryLine() {
    CalculatorKeyBar(c_, 24, shown_);
    c_.Reset();
    c_.screen.Locate(r_, col_);
    c_.screen.Print("MPH  Gear Tire RPM  Slip%");
    c_.screen.Locate(r_ + 1, col_ - 1);
    c_.screen.Print(" ...  ...  ..   .... 10%" + std::string(38, ' '));
    c_.screen.Locate(r_ + 1, col_);
    field_ = 1;
    count_ = 0;
    text_.clear();
    blank_ = 0;
  }

  void Echo(const std::string& key) {
    c_.ColourOnly(kDigitColour);
    c_.screen.Print(key);
    c_.screen.Color(7);
  }

  void Finish(int status) {
    c_.Reset();
    status_ = status;
  }

  // One key, by the first rule that applies.
  Next HandleKey(const std::string& key) {
    if (key == keys::kF1) {
      c_.Reset();
      services_.Help(topic::kCalculator, 0);
      return Next::kRedraw;
    }
    if (key == keys::kF2 && shown_) {
      Finish(kResultAccepted);
      return Next::kReturn;
    }
    if (shown_ && key != keys::kF3 && key != keys::kF8 && key != keys::kEnter &&
        key != keys::kEsc) {
      shown_ = false;
      CalculatorKeyBar(c_, 24, shown_);
    }
    if (key == keys::kF3) {
      c_.settings.soundSwitch = c_.settings.soundSwitch == 1 ? 0 : 1;
      c_.Tone(700, 0.5);
      return Next::kEntryLine;
    }
    if (key == keys::kF4 && run_.NextFree >= 2) {
      // The database screen puts back a vehicle kept in this slot; a new entry over it starts
      // again from that vehicle, kept once more.
      const bool kept = run_.Kept.slot == run_.Slot();
      if (vehicle::DatabaseScreen(c_, run_, services_) == 1) {
        status_ = kVehicleLoaded;
        return Next::kReturn;
      }
      if (kept) vehicle::KeepVehicle(run_, run_.Slot());
      return Next::kRedraw;
    }
    if (key == keys::kF8) {
      Finish(kModeChoice);
      return Next::kReturn;
    }
    if (key == keys::kF10) {
      Finish(kExitRequest);
      return Next::kReturn;
    }
    if (key == keys::kEsc) {
      count_ = 0;
      text_.clear();
      c_.Tone(1900, 1);
      return Next::kRedraw;
    }
    return TypeKey(key);
  }

  // A key typed into the entry line.
  Next TypeKey(const std::string& key) {
    if (field_ == 1 && count_ == 0) {
      // The message row is cleared when a new entry begins.
      c_.screen.Locate(r_ + 3, col_);
      c_.screen.Color(7);
      c_.screen.Print(keys::kBlankLine);
      c_.screen.Locate(r_ + 1, col_);
    }
    if (key == keys::kBackspace) {
      if (!text_.empty()) text_.pop_back();
      --count_;
      if (count_ >= 0) {
        const int row = c_.screen.Row();
        const int col = c_.screen.Col();
        c_.screen.Locate(row, col - 1);
        c_.screen.Print(".");
        c_.screen.Locate(row, col - 1);
      } else {
        c_.Tone(160, 1);
        count_ = 0;
      }
      return Next::kKey;
    }
    const bool space = key == keys::kBlank;
    const bool enter = key == keys::kEnter;
    if (field_ == kSlipField && (space || enter)) return SlipField(key);
    if (space && count_ == 0 && blank_ == 0) {
      blank_ = field_;
      ++field_;
      c_.screen.Print(std::string(5, ' '));
      c_.Tone(700, 1);
      return Next::kKey;
    }
    if (enter && count_ == 0 && blank_ == 0 && field_ == kRpmField) {
      blank_ = kRpmField;
      c_.Tone(1100, 0.3);
      return Next::kCompute;
    }
    if (space && field_ == 1 && count_ >= Width() - 1) {
      // A two-digit MPH is ended with Space.
      text_ += key;
      return Next::kValueCheck;
    }
    if (key.size() != 1 || key[0] < '0' || key[0] > '9') {
      c_.Tone(160, 2);
      return Next::kKey;
    }
    ++count_;
    text_ += key;
    if (count_ == Width()) return Next::kValueCheck;
    Echo(key);
    if (field_ == kSlipField) {
      c_.screen.Print(".");
      c_.screen.Locate(c_.screen.Row(), c_.screen.Col() - 1);
    }
    return Next::kKey;
  }

  // Space or Enter on the slip field.
  Next SlipField(const std::string& key) {
    if (blank_ != 0) {
      if (count_ > 0) {
        text_ += key;
      } else {
        text_ = "10";  // the template's default slip
      }
    }
    if (blank_ == 0 && count_ == 0) {
      blank_ = kSlipField;  // the slip is the blank one; its empty text counts as 0
    } else if (count_ > 0) {
      c_.screen.Print("%  ");
    }
    return Next::kValueCheck;
  }

  // The value of the field against its limits; stored when it lies within them.
  Next ValueCheck(const std::string& key) {
    const std::string echo = key == keys::kEnter ? "" : key;
    const double v = devices::ParseNumber(text_);
    if (v < Lowest(field_) || v > Highest(field_)) {
      c_.screen.Print(echo);
      c_.Tone(160, 2);
      c_.ColourOnly(12);
      c_.screen.PrintLine("            Error -Data out of range");
      count_ = 0;
      text_.clear();
      c_.clock.Pause(2);
      return Next::kRedraw;
    }
    p_[field_] = static_cast<float>(v);
    Echo(echo);
    c_.screen.Print(field_ == kRpmField ? " " : "  ");
    if (field_ == 3) c_.screen.Print(" ");
    ++field_;
    count_ = 0;
    text_.clear();
    c_.Tone(1100, 0.3);
    return field_ > kSlipField ? Next::kCompute : Next::kKey;
  }

  // The blank quantity derived from the other four and the result shown.
  Next Compute() {
    if (blank_ == 0) {
      c_.Tone(160, 1);
      c_.screen.Locate(r_ + 1, col_ + 27);
      c_.ColourOnly(12);
      c_.screen.Print("Re-enter Data -leave one variable area blank");
      c_.clock.Pause(2);
      return Next::kRedraw;
    }
    c_.Tone(1500, 1);
    if (p_[5] == 0) p_[5] = 0.1f;
    p_[vehicle::kModeCode] = static_cast<float>(blank_);
    // The no-slip RPM the MPH, gear and tire relations read.
    if (blank_ != kRpmField) p_[6] = static_cast<float>((p_[4] - double(p_[4]) * p_[5] / 100) + 57);
    switch (blank_) {
      case 1:
        engine::CalculateMPH(p_, c_);
        break;
      case 2:
        engine::CalculateGear(p_);
        break;
      case 3:
        engine::CalculateTireHeight(p_);
        break;
      case 4:
        engine::CalculateRPM(p_, c_);
        break;
      default:
        engine::CalculateSlip(p_);
        break;
    }
    ShowResult();
    // The no-slip RPM left in the slot.
    p_[6] = static_cast<float>((p_[4] - std::floor(double(p_[4]) * p_[5] / 100)) + 5);
    if (p_[5] <= Lowest(5) || p_[5] > Highest(5)) {
      c_.Tone(160, 1);
      c_.screen.Locate(r_ + 3, 37);
      c_.ColourOnly(12);
      c_.screen.Print("Slip percentage out of range -re-enter data.");
      c_.clock.Pause(2);
      return Next::kRedraw;
    }
    shown_ = true;
    run_.LastComputed = 0;
    return Next::kEntryLine;
  }

  void ShowResult() {
    c_.Reset();
    c_.screen.NewLine();
    c_.screen.PrintLine(keys::kBlankLine);
    c_.screen.Locate(r_ + 4, col_);
    c_.screen.Print("RESULT:");
    c_.screen.Locate(r_ + 5, col_ - 1);
    for (int k = 1; k <= 4; ++k) c_.screen.Print(devices::PlainNumber(p_[k]) + " ");
    c_.screen.Print(devices::PlainNumber(p_[5]) + "%");
  }

  devices::Console& c_;
  vehicle::Run& run_;
  vehicle::Services& services_;
  engine::Row& p_;
  const int r_;
  const int col_;
  int field_ = 1;       // current field 1-5; 6 = all done
  int count_ = 0;       // digits typed in the current field
  std::string text_;    // the characters typed in the current field
  int blank_ = 0;       // the field left blank, 0 = none yet
  bool shown_ = false;  // a computed result may be accepted with F2
  int status_ = 0;
};

}  // namespace

int MphRpmCalculator(devices::Console& c, vehicle::Run& run, vehicle::Services& services, int row,
                     int column) {
  Calculator calculator(c, run, services, row, column);
  return calculator.Run();
}

}  // namespace calculator

#include "gridvale/data/LiveData.h"

namespace gridvale::data {

bool LiveData::tutorial_mode = false;
bool LiveData::endless_mode = false;
bool LiveData::assault_mode = false;
int LiveData::current_level = 0;
int LiveData::current_stage = 0;
std::vector<int> LiveData::lv1Units;
std::vector<int> LiveData::lv2Units;
std::vector<int> LiveData::lv3Units;
std::vector<int> LiveData::lv4Units;
std::vector<int> LiveData::lv5Units;

}  // namespace gridvale::data

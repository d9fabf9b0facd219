#pragma once
// The text of the smallest record of an unfinished campaign level that the
// record's check accepts: an empty board and a speck in hand at 0,0.

#include <string>

namespace shelltest {

inline std::string resumableRecord(int level, int turns = 3) {
    return R"({"lv":)" + std::to_string(level) +
           R"(,"gm":1,"currPlX":0,"currPlY":0,"currPlKind":1,"ap":0,"wv":1,"iat":0,"sil":0,"ttt":)" +
           std::to_string(turns) +
           R"(,"cfqe":false,"clan":0,"cpcs":0,"fiat":false,"flin":0,"nlai":0,"cmnsn":0,"ulmv":0,"ulsc":0,)"
           R"("wvel":0,"flinfor":0,"units":[],"vips":[],"enemies":[],"casters":[]})";
}

}  // namespace shelltest

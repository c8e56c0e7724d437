// The list markers of a document in document order, cells of its tables in reading order
// (a cell edited in place by its editor's document), and the markers its marker list
// holds, in the list's order: where the two differ, numbering goes astray.
#pragma once

#include <string>
#include <vector>

#include "richtext/model/RPMarker.h"
#include "richtext/model/RPMarkerList.h"
#include "richtext/table/RPTableItem.h"

// An RTF document of body, which may use a numbered list (\ls1: "1." at \ilvl0, "a)" at
// \ilvl1) and a bulleted one (\ls2).
inline std::string RtfWithLists(const std::string& body) {
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"
         "{\\*\\listtable"
         "{\\list\\listtemplateid1"
         "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
         "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01);}{\\levelnumbers\\'01;}}\\listid1}"
         "{\\list\\listtemplateid2{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\'b7;}{\\levelnumbers;}}"
         "\\listid2}}"
         "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}"
         "{\\listoverride\\listid2\\listoverridecount0\\ls2}}" +
         body + "}";
}

// The display strings of the markers of data in document order; their items too when asked.
inline void CollectMarkers(TCustomRPData& data, std::vector<std::string>& out,
                           std::vector<const TCustomRPItemInfo*>* items = nullptr) {
  for (int32_t i = 0; i < data.GetItemCount(); ++i) {
    TCustomRPItemInfo& item = *data.GetItem(i);
    if (const auto* marker = dynamic_cast<const TRPMarkerItemInfo*>(&item)) {
      out.push_back(marker->DisplayString);
      if (items) items->push_back(marker);
    } else if (auto* table = dynamic_cast<TRPTableItemInfo*>(&item)) {
      for (int32_t r = 0; r < table->Rows().GetRowCount(); ++r)
        for (int32_t c = 0; c < table->Rows().GetColCount(); ++c)
          if (TRPTableCellData* cell = table->GetCell(r, c)) CollectMarkers(*cell->GetRPData(), out, items);
    }
  }
}

// The markers as the marker list of data holds them, in its order.
inline std::vector<const TCustomRPItemInfo*> ListedMarkers(TCustomRPData& data) {
  std::vector<const TCustomRPItemInfo*> out;
  auto* list = dynamic_cast<TRPMarkerList*>(data.GetMarkers(false));
  for (int32_t i = 0; list && i < list->Count(); ++i) out.push_back(list->Items(i));
  return out;
}

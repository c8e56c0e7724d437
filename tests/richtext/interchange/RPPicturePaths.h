// The pictures of a document at any depth (in the cells of tables too), each with its
// path: the item indexes from the document down, each followed by the ordinal of the
// item's sub-document it goes into ("4.0.1": item 1 of the first sub-document of item
// 4). No test framework: the native picture reader uses it too.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "richtext/model/RPData.h"
#include "richtext/model/RPPictureItems.h"

using TPictureVisit = std::function<void(const std::string& path, const TGraphic& picture)>;

inline void ForEachPicture(TCustomRPData& data, const TPictureVisit& visit, const std::string& prefix = {}) {
  for (int32_t i = 0; i < data.GetItemCount(); ++i) {
    TCustomRPItemInfo& item = *data.GetItem(i);
    const std::string path = prefix + std::to_string(i);
    if (const auto* picture = dynamic_cast<const TRPGraphicItemInfo*>(&item); picture && picture->Image)
      visit(path, *picture->Image);
    std::unique_ptr<TRPStoreSubRPData> location;
    int32_t ordinal = 0;
    for (TCustomRPData* sub = item.GetSubRPData(location, rpsdFirst); sub;
         sub = item.GetSubRPData(location, rpsdNext), ++ordinal)
      ForEachPicture(*sub, visit, path + "." + std::to_string(ordinal) + ".");
  }
}

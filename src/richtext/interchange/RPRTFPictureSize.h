// The size an RTF picture shows at and the part of it that shows, as readers of RTF take
// them from its words.
//
// Each axis starts from the picture's goal (\picwgoal, \pichgoal) when it gives one, else
// from the picture's own size: a metafile's exact size in 0.01 mm (not its whole pixels),
// a bitmap's pixels. The crops (\piccropl, \piccropt, \piccropr, \piccropb, twips of that
// size) cut its sides off, or, negative, add that much blank room beside it; the rest,
// times the scale (\picscalex, \picscaley), is the shown size, rounded once to whole
// pixels: none when the crops leave nothing of the axis, else at least a pixel, and no
// side more than RPRTFMaxPixels. Values that are none a picture can take are passed over
// as readers do: a goal of no length, a scale of 0 or below (100 % instead). A side cuts
// at most the whole axis and adds at most TRPPictureCrop::MaxRoomParts of it.
//
// A shape's picture property fills the shape's frame (TRPRTFPicture::FrameWidth,
// FrameHeight): where the shape states one, the frame's size is the shown size, and the
// crops still say which part of the picture shows in it.
//
// A picture whose data gave no graphic stands as a stand-in graphic (the invalid
// picture) at the size the picture states: its goals, else the size the header of its
// damaged data states (TRPRTFPicture::DataW, DataH; not that of a raster refused for its
// size), else a metafile's \picw and \pich (0.01 mm) or a bitmap's (pixels), else the
// stand-in's own size.
#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Graphic.h"
#include "richtext/interchange/RPRTFProperties.h"
#include "richtext/model/RPPictureCrop.h"

struct TRPRTFShownPicture {
  TSize ShownPx;  // screen pixels
  TRPPictureCrop Crop;
};

// The shown size and the crop of picture, whose graphic is graphic (a stand-in for a
// picture that gave none when standIn), at pixelsPerInch screen pixels to the inch.
TRPRTFShownPicture RTFShownPicture(const TRPRTFPicture& picture, const TGraphic& graphic, bool standIn,
                                   double pixelsPerInch);

// What a shape's instance (`{\*\shpinst …}`) states that decides where and how its picture
// shows:
//
// - its rectangle (\shpleft, \shptop, \shpright, \shpbottom), in twips;
// - for a shape of a group (\shpgrp), its place in the group (the properties relLeft,
//   relTop, relRight, relBottom) in the group's own units, which the group's coordinates
//   (groupLeft, groupTop, groupRight, groupBottom) map onto the group's rectangle; a group
//   in a group has its place in the outer group's units and units of its own inside;
// - its kind (shapeType) and fill (fillType, fFilled): a picture frame (75) or a rectangle
//   (1) filled with a picture, stretched over it (3) or tiled (2), has the fill picture
//   (fillBlip) for a picture.
//
// The size a shape's picture shows at (FrameTwips) is that of the shape as LibreOffice
// reads it: a shape of a group that states its whole place while its group states all four
// coordinates is mapped; else its own rectangle counts in twips, and a shape without one
// fills its group. A group's coordinates count as they stood when the shape started, so
// coordinates stated after a group's shapes size none of them.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"
#include "platform/graphics/Geometry.h"

class TRPRTFShapeWords {
public:
  enum TEdge { EdgeLeft, EdgeTop, EdgeRight, EdgeBottom };

  // Whether a shape property of this name (\sn) is one of the numbers read here.
  static bool Reads(AnsiStringView name);
  // A number property's value (names Reads does not know change nothing).
  void SetNumber(AnsiStringView name, int32_t value);
  void SetRectEdge(TEdge edge, int32_t twips) { FRect.Edges[edge] = twips; }

  // This shape starts inside group: its place maps through the group as the group stands
  // now.
  void EnterGroup(const TRPRTFShapeWords& group);

  // The size of the shape in twips; 0 x 0 when it has none (no rectangle, one of no
  // width or height, or past 32 bits).
  TSize FrameTwips() const;
  // Whether the shape shows its fill picture: a picture frame or a rectangle filled with
  // a stretched or tiled picture.
  bool FillShowsPicture() const;

private:
  // Four edges, each with whether it was stated.
  struct TEdges {
    int32_t Edges[4] = {0, 0, 0, 0};
    uint8_t Stated = 0;  // a bit per TEdge
    bool Whole() const { return Stated == 0xF; }
    void Set(TEdge edge, int32_t value) {
      Edges[edge] = value;
      Stated = static_cast<uint8_t>(Stated | (1u << edge));
    }
  };

  TEdges FRect;    // \shpleft…\shpbottom; never marked stated (they count from 0)
  TEdges FPlace;   // relLeft…relBottom
  TEdges FCoords;  // groupLeft…groupBottom
  int32_t FShapeType = 0;
  int32_t FFillType = 0;  // solid
  bool FFilled = true;
  // Of the group this shape is in, when it started: its size in twips and its coordinates.
  bool FInGroup = false;
  TSize FGroupTwips{0, 0};
  TEdges FGroupCoords;
};

// The union of a contour's pieces in a balanced tree of merges of neighbouring pieces.
#pragma once

#include <cstdint>
#include <vector>

#include "hostapi/Records.h"
#include "operations/ContourPiece.h"

// A piece of a contour and the position along the figure (0 for the head) of the element it belongs to.
struct PlacedPiece {
    ContourPiece piece;
    int32_t element;
};

// The outer outline of the union of the pieces in a new segment, as uniting them one at a time would
// make it, but with each merge of two outlines of like size, so that the work grows as m log m in the
// number of pieces rather than as m^2 (each piece merged into the whole union so far). `chain` holds, in
// the figure's order, each element's band or the circle that stands in for it: neighbouring pieces
// overlap (the bands of two neighbouring elements share the circle of radius x about their common end),
// so every run of them unites into one outline; runs are merged in pairs, the pairs in pairs and so on.
// The union of the whole chain of a closed figure is a ring; its hole lies within the figure, and only
// the outer outline is kept, as the figure fills the hole when the contour is made of both. `corners`
// holds, in the same order, the circles at outward corners, each of the corner between its element and
// the next; since where a circle runs within the tolerance of a band's arc the merge keeps the piece
// united last, a circle joins the smallest run that holds the bands of its corner's two elements and of
// their neighbours, after them (those near the chain's ends join the whole chain's union). Every union is
// normalised.
//
// No message is shown. Answers the union's segment id (on `layer`, its references tagged `tag`), or -1
// when a merge or a normalising pass fails or the host refuses a piece; then nothing the call made is
// left.
int32_t UnitePieces(int32_t tag, const std::vector<PlacedPiece>& chain, const std::vector<PlacedPiece>& corners,
                    int32_t layer);

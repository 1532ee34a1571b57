// What the reader's files share: the reader's state, its group walk and its checks of what is read.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "vekhost/DxfRead.h"

namespace vekhost {
namespace dxfread {

struct Reader {
    DxfCursor cursor;
    DxfFile* file = nullptr;
    DxfError* error = nullptr;
    size_t entityCount = 0;
    size_t lastEnd = 0;  // past the last group taken
};

bool Fail(Reader& r, int line, const std::string& message);

// The next group (comments skipped), noting its handle; false at the end of the bytes (error message
// empty) or on a fault.
bool Take(Reader& r, DxfPair* p);
// The next group, where the file must go on: its end here means the file was cut short.
bool Next(Reader& r, DxfPair* p, const char* where);
// The groups that follow a "0" group, up to the next "0" group (or the end of the file).
bool CollectGroups(Reader& r, std::vector<DxfPair>* groups);

std::string Str(const DxfPair& p);
// A name the file gives (of a layer, a line type, a block), in UTF-8 whatever the file's code page.
std::string Name(Reader& r, const DxfPair& p);

// Where extended data begins: the first 1001 group (or the end).
size_t XdataStart(const std::vector<DxfPair>& g);

// What is read must be well formed: every group of g that is not valid is refused with its line, except
// handles and pointers to other objects, control groups ("{NAME" ... "}") and the extended data of other
// applications, which nothing reads: those are counted as tolerated `where`.
bool CheckRead(Reader& r, const std::vector<DxfPair>& g, const std::string& where);
// What is not read: its groups that are not valid are counted as tolerated `where`.
void Tolerate(Reader& r, const std::vector<DxfPair>& g, const std::string& where);

// A point whose x is group g[*i] (10..18 or 1010..1013): its y must follow at once (code + 10), a z may
// (into *z when given).
bool ReadPoint(Reader& r, const std::vector<DxfPair>& g, size_t* i, Point2* point, double* z = nullptr);
bool CheckCoordinate(Reader& r, const DxfPair& p);

// Reads an entity's groups into *e; for POLYLINE, *polyFlags receives its flags. *follows tells whether
// member entities (vertices, attributes) follow up to a SEQEND.
bool InterpretEntity(Reader& r, const std::vector<DxfPair>& g, DxfEntity* e, int* polyFlags, bool* follows);
// A VERTEX of a POLYLINE, added to its vertices.
bool ParseVertex(Reader& r, const std::vector<DxfPair>& g, int line, DxfEntity* poly);

}  // namespace dxfread
}  // namespace vekhost

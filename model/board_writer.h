#pragma once
// Board files written by the generic Jet writer, for tests, tools and the demo board; the viewer
// does not link it.

#include <QString>
#include <vector>

#include "jet/writer/jet_writer.h"
#include "model/board_schema.h"

namespace velmora {

// The tables of model/board_schema.h holding the rows as given. Throws JetError when a pin or
// layer number does not fit its Integer column.
JetWriterTable LayoutTable(const std::vector<BoardOutlineRow>& rows);
JetWriterTable PinTable(const std::vector<BoardPinRow>& rows);
JetWriterTable NailTable(const std::vector<BoardNailRow>& rows);

// A whole board file at path; throws JetError as WriteJetFile does.
void WriteBoardFile(const QString& path, const std::vector<BoardOutlineRow>& outline,
                    const std::vector<BoardPinRow>& pins, const std::vector<BoardNailRow>& nails,
                    const JetWriterOptions& options = {});

}  // namespace velmora

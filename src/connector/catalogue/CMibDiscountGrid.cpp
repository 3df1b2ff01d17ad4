/*
 * Copies a host's discount grid into tagged fields and numbered columns, then writes it as a
 * "discountgrid" element. The name and the type go through the field table, both when reading and
 * when writing. The columns are read by hand because their places and mask bits are computed from
 * the column and value numbers. Writing passes from the grid to its columns and from each column
 * to its values.
 */
#include "connector/catalogue/CMibDiscountGrid.h"

#include <cstddef>

#include "connector/catalogue/CMibFieldTable.h"
#include "connector/catalogue/CMibRecordReader.h"
#include "xml/EXMLGenElement.h"

struct CMibDiscountGrid::Fields {
    static inline const CMibFieldRow<CMibDiscountGrid> kHeader[] = {
        {NMA_DISCOUNTGRID_NAME, MIB_FIELD_PLACE(NMADiscountGrid, name), &CMibDiscountGrid::name_,
         "name"},
        {NMA_DISCOUNTGRID_TYPE, MIB_FIELD_PLACE(NMADiscountGrid, type), &CMibDiscountGrid::type_,
         "type"},
    };
};

// ---- Columns

void CMibDiscountCol::CMibListDouble::Write(EXMLGenElement* grid, uint32_t column) const {
    Chaine name;
    for (const auto& [number, value] : GetEntries()) {
        // Both numbers count from 0: value 3 of column 1 becomes "discountls1mp3".
        WriteTaggedField(grid, name.Format("discountls%dmp%d", column, number),
                         CMibTaggedDouble(value));
    }
}

void CMibDiscountCol::Write(EXMLGenElement* grid, uint32_t column) const {
    if (lowerStep_.IsSet()) {
        Chaine name;
        WriteTaggedField(grid, name.Format("lowerstep%d", column), lowerStep_);
    }
    values_.Write(grid, column);
}

void CMibDiscountCols::Write(EXMLGenElement* grid) const {
    for (const auto& [number, column] : GetEntries()) column.Write(grid, number);
}

// ---- The grid

CMibDiscountGrid::CMibDiscountGrid(const Chaine& code, uint32_t command)
    : CMibConfig(command), code_(code) {}

CMibDiscountGrid::CMibDiscountGrid(const NMADiscountGrid* grid, uint32_t command)
    : CMibConfig(command) {
    const CMibRecordReader reader(grid, sizeof(NMADiscountGrid));
    reader.Read(MIB_FIELD_PLACE(NMADiscountGrid, code), code_);
    ReadFields<CMibDiscountGrid>(reader, Fields::kHeader, *this);

    const uint64_t mask = reader.GetMask();
    for (uint32_t c = 0; c < kColumnCount; ++c) {
        // A column without a bit gets no entry at all, so the numbers of the stored columns may
        // have gaps.
        if ((mask & ColumnMask(c)) == 0) continue;
        const uint32_t at = offsetof(NMADiscountGrid, column) + c * sizeof(NMADiscountColumn);
        // Made anew on each turn, so that no step or value of the previous column carries over.
        CMibDiscountCol column;
        double value = 0.0;
        // `value` is shared by all the reads of this column and may hold an earlier number, so it
        // is used only once Read has succeeded.
        if (reader.IsSetField(NMA_DISCOUNTGRID_LOWER_STEP(c)) &&
            reader.Read(at + offsetof(NMADiscountColumn, lowerStep), value)) {
            column.SetLowerStep(value);
        }
        for (uint32_t j = 0; j < kValueCount; ++j) {
            if (reader.IsSetField(NMA_DISCOUNTGRID_VALUE(c, j)) &&
                reader.Read(at + offsetof(NMADiscountColumn, value) + j * sizeof(double), value)) {
                column.SetValue(j, value);
            }
        }
        columns_.SetAt(c, column);
    }
}

EXMLGenElement* CMibDiscountGrid::Write(EXMLGenElement* list) {
    EXMLGenElement* grid = AddRecordElement(list, "discountgrid", GetCommand(), "code", code_);
    // A deletion needs only the command and the code, which are already on the element.
    if (IsDeletion()) return list;

    WriteFields<CMibDiscountGrid>(grid, Fields::kHeader, *this);
    columns_.Write(grid);
    WriteExtraFields(grid);
    return list;
}

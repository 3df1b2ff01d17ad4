// A discount grid: up to five columns, each with the step from which it applies and up to five
// discounts; and the deletion of a grid.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "NUVMbAPI.h"
#include "connector/catalogue/CMibConfig.h"
#include "connector/catalogue/CMibList.h"
#include "connector/catalogue/CMibTaggedType.h"

class EXMLGenElement;

// One column of a grid. Copies share the values.
class CMibDiscountCol {
public:
    // A column's values, numbered from 0.
    class CMibListDouble : public CMibList<double> {
    public:
        // The child "discountls<column>mp<number>" of `grid` for each value in number order.
        // Throws what the writer throws.
        void Write(EXMLGenElement* grid, uint32_t column) const;
    };

    // No lower step, no value.
    CMibDiscountCol() = default;
    CMibDiscountCol(const CMibDiscountCol&) = default;
    CMibDiscountCol& operator=(const CMibDiscountCol&) = default;
    virtual ~CMibDiscountCol() = default;

    void SetLowerStep(double lowerStep) { lowerStep_.Set(lowerStep); }
    void SetValue(uint32_t number, double value) { values_.SetAt(number, value); }
    const CMibTaggedDouble& GetLowerStep() const { return lowerStep_; }
    const CMibListDouble& GetValues() const { return values_; }

    // The child "lowerstep<column>" of `grid` when the lower step is set, then the values.
    // Throws what the writer throws.
    void Write(EXMLGenElement* grid, uint32_t column) const;

private:
    CMibTaggedDouble lowerStep_;
    CMibListDouble values_;
};

// A grid's columns, numbered from 0.
class CMibDiscountCols : public CMibList<CMibDiscountCol> {
public:
    // Each column in number order.
    void Write(EXMLGenElement* grid) const;
};

class CMibDiscountGrid : public CMibConfig {
public:
    static constexpr uint32_t kColumnCount = 5;
    static constexpr uint32_t kValueCount = 5;

    // The mask bits of column `column` (0 to 4): its values and its lower step.
    static constexpr uint64_t ColumnMask(uint32_t column) {
        constexpr uint64_t kFirstColumn = 0x21F;
        return kFirstColumn << NMA_DISCOUNTGRID_VALUE(column, 0);
    }

    // The code alone: no name, no type, no column.
    CMibDiscountGrid(const Chaine& code, uint32_t command);
    // The host's record: the code whatever the mask; a column when the mask has any bit of it,
    // even one whose fields are all left out; every field only when its bit is set and the
    // record's byte count covers it whole. `grid` must hold its byte count.
    CMibDiscountGrid(const NMADiscountGrid* grid, uint32_t command);
    ~CMibDiscountGrid() override = default;

    // The "discountgrid" element. Throws what the writer throws.
    EXMLGenElement* Write(EXMLGenElement* list) override;

    const Chaine& GetCode() const { return code_; }
    const CMibDiscountCols& GetColumns() const { return columns_; }

private:
    struct Fields;

    Chaine code_;
    CMibTaggedChaine name_;
    CMibTaggedGridType type_;
    CMibDiscountCols columns_;
};

// The deletion of a grid: the code alone, with the delete command.
class CMibDeleteDiscountGrid : public CMibDiscountGrid {
public:
    explicit CMibDeleteDiscountGrid(const Chaine& code)
        : CMibDiscountGrid(code, static_cast<uint32_t>(MibCommand::Delete)) {}
};

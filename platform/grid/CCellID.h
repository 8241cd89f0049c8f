#pragma once

// The address of one grid cell, counted in grid rows and columns (fixed ones included, so
// row 0 is the header row when the grid has one). An invalid address (-1, -1) means "no cell".
struct CCellID
{
    int row = -1;
    int col = -1;

    CCellID() = default;
    CCellID(int cellRow, int cellCol) : row(cellRow), col(cellCol) {}

    bool IsValid() const { return row >= 0 && col >= 0; }
    bool operator==(const CCellID &other) const = default;
};

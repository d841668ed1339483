#pragma once

// Type codes of a TypedValue; options and typed script values share them.
enum TypedValueType
{
    TV_NIL = 0,
    TV_BOOL = 1,
    TV_INT = 2,
    TV_FLOAT = 3,
    TV_STRING = 4,
    TV_UINT = 5,
};

// A value pointer with its type; the storage belongs to whoever made the record.
struct TypedValue
{
    void* value;
    int type;
};

TypedValue* MakeTypedValue(void* value, int type);

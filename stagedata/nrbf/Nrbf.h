// nrbf: the binary serialization format of the game's stage and save files
// ([MS-NRBF], the format of .NET's BinaryFormatter), generic layer.
//
// - Graph, ClassObject, ArrayObject, StringObject, Value: an object graph of
//   named classes with typed members, arrays of any shape, strings and
//   primitives; enumeration values are value-type objects with "value__".
// - Reader: bytes -> Graph, strict and bounded; throws FormatError.
// - Writer: Graph -> bytes laid out as .NET's own writer does; WriteError.
// - dump(): canonical text of a graph, for tests and diagnostics.
//
// May include: nothing outside this folder (the standard library only).
// Typed records (stage files, the save
// file) convert to and from a Graph in their own folders: build a
// ClassLayout per class once (member names and TypeInfos in declaration
// order), fill ClassObjects with Values, and read them back with the
// throwing accessors (get<T>, getEnum, getClass, getArray). To add a record
// class, add its layout there and its class names to the reader's
// allowed-class set.
#pragma once

#include "stagedata/nrbf/ArrayObject.h"
#include "stagedata/nrbf/ClassLayout.h"
#include "stagedata/nrbf/ClassObject.h"
#include "stagedata/nrbf/Dump.h"
#include "stagedata/nrbf/Errors.h"
#include "stagedata/nrbf/Graph.h"
#include "stagedata/nrbf/Primitive.h"
#include "stagedata/nrbf/Reader.h"
#include "stagedata/nrbf/TypeInfo.h"
#include "stagedata/nrbf/Value.h"
#include "stagedata/nrbf/Writer.h"

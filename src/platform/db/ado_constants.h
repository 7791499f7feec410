#pragma once
// Numbers the data-access layer shares with its callers: the error numbers the
// handlers branch on, the field type codes, cursor, lock and state values.
#include <cstdint>

namespace ado {

// Errors raised as vbrt::Error. The provider classes are HRESULTs (negative as
// 32-bit numbers); the others are the layer's own.
namespace err {
constexpr int32_t Fail = -2147467259;                  // 80004005, general provider failure
constexpr int32_t IntegrityViolation = -2147217873;    // 80040E2F
constexpr int32_t NoTable = -2147217865;               // 80040E37
constexpr int32_t ErrorsInCommand = -2147217900;       // 80040E14
constexpr int32_t Timeout = -2147217871;               // 80040E31, command time-out expired
constexpr int32_t RowNotFoundForUpdate = -2147217864;  // 80040E38, row changed or gone
constexpr int32_t BadArguments = 3001;
constexpr int32_t NoCurrentRecord = 3021;
constexpr int32_t OperationNotAllowedInContext = 3219;
constexpr int32_t NotSupported = 3251;
constexpr int32_t ItemNotFound = 3265;
constexpr int32_t WrongValueType = 3421;
constexpr int32_t ObjectClosed = 3704;
constexpr int32_t ObjectOpen = 3705;
constexpr int32_t ProviderNotFound = 3706;
constexpr int32_t ConnectionInvalid = 3709;
}  // namespace err

// Field type codes.
enum DataType : long {
    adEmpty = 0, adSmallInt = 2, adInteger = 3, adSingle = 4, adDouble = 5, adCurrency = 6,
    adDate = 7, adBoolean = 11, adTinyInt = 16, adUnsignedTinyInt = 17, adBigInt = 20,
    adNumeric = 131, adDBTimeStamp = 135, adChar = 129, adWChar = 130, adVarChar = 200,
    adLongVarChar = 201, adVarWChar = 202, adLongVarWChar = 203,
};

enum CursorLocation : long { adUseServer = 2, adUseClient = 3 };
enum CursorType : long {
    adOpenUnspecified = -1, adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2,
    adOpenStatic = 3,
};
enum LockType : long {
    adLockUnspecified = -1, adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3,
    adLockBatchOptimistic = 4,
};
enum ObjectState : long { adStateClosed = 0, adStateOpen = 1 };
enum IsolationLevel : long {
    adXactUnspecified = -1, adXactReadUncommitted = 256, adXactReadCommitted = 4096,
    adXactRepeatableRead = 65536, adXactSerializable = 1048576,
};
enum EditMode : long { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };
enum SchemaEnum : long { adSchemaColumns = 4, adSchemaTables = 20 };

}  // namespace ado

#pragma once

#include <new>

namespace ProjectFile {

// Who reads or writes a container: a project file, a controller file, or a
// controller exported to memory for transfer (which reports no codes).
enum CallerKind { ProjectFileCaller = 0, ControllerFileCaller = 1, TransferCaller = 2 };

// Thrown inside a step for a section that reads well but is refused: its
// own code is reported instead of the step's.
struct SectionRefused
{
    int baseCode;
};

// Where a container reader or writer reports its failure: the caller's code
// for caller kinds 0 (project file, codes 1xx) and 1 (controller file, codes
// 2xx), nowhere for any other kind. The code starts at -1.
class SectionErrorCode
{
public:
    SectionErrorCode(int callerKind, int* code) : m_callerKind(callerKind), m_code(code)
    {
        if (m_code)
            *m_code = -1;
    }
    static SectionErrorCode none() { return SectionErrorCode(-1, nullptr); }

    // Sets the code for `baseCode` (the project-file number) and returns
    // false.
    bool fail(int baseCode) const
    {
        if (m_code && (m_callerKind == ProjectFileCaller || m_callerKind == ControllerFileCaller))
            *m_code = baseCode + 100 * m_callerKind;
        return false;
    }

    // Runs one step; an allocation failure and any other failure (an
    // exception or a false result) get their own codes. Nothing escapes.
    template <class Step>
    bool run(int outOfMemoryCode, int otherCode, Step step) const
    {
        try {
            return step() || fail(otherCode);
        } catch (const std::bad_alloc&) {
            return fail(outOfMemoryCode);
        } catch (const SectionRefused& refused) {
            return fail(refused.baseCode);
        } catch (...) {
            return fail(otherCode);
        }
    }

private:
    int m_callerKind;
    int* m_code;
};

} // namespace ProjectFile

/*
 * Turns an exception pointer into text by rethrowing it, as its content can only be reached in a
 * catch; null gives "".
 */
#include "core/values/try.h"

#include "core/text/type_name.h"

namespace dv {

std::string FullText(const std::exception_ptr& exception) {
    try {
        if (exception) {
            std::rethrow_exception(exception);
        }
        return "";
    } catch (const std::exception& known) {
        return shortTypeName(typeid(known)) + ": " + known.what();
    } catch (...) {
        return "unknown exception";
    }
}

} // namespace dv

/*
 * Finds the object that an authored call is meant for and calls the named method on it. `invoke`
 * and `Validate` share `findReceiver`, so the check of the content follows the same rule as the
 * call at run time.
 */
#include "engine/assets/method_call.h"

#include "core/types/described.h"
#include "engine/scene/scene_object.h"

namespace dv::engine {
namespace {

bool hasMethod(const Object& object, std::string_view method) {
    const TypeInfo* type = TypeInfo::find(typeid(object));
    return type && type->findMethod(method);
}

// The target itself comes first, and its components are tried in order only if it is a scene
// object without the method. Null means that nobody has it.
Object* findReceiver(Object& target, std::string_view method) {
    if (hasMethod(target, method)) {
        return &target;
    }
    if (const auto* object = dynamic_cast<SceneObject*>(&target)) {
        for (const Owned<Component>& component : object->allComponents()) {
            if (hasMethod(*component, method)) {
                return component.get();
            }
        }
    }
    return nullptr;
}

std::string noSuchMethod(const MethodCall& call) {
    return format("`{}` has no method `{}`.", call.target, call.method);
}

} // namespace

void MethodCall::describe(TypeBuilder<MethodCall>& type) {
    type.field("target", &MethodCall::target).notNull();
    type.field("method", &MethodCall::method);
    type.field("argument", &MethodCall::argument);
}

void MethodCall::invoke() const {
    if (!target) {
        return;
    }
    try {
        if (Object* receiver = findReceiver(*target, method)) {
            callMethod(*receiver, method, argument);
        } else {
            Log::Error(noSuchMethod(*this));
        }
    } catch (...) {
        // Nothing thrown gets out, so one failing call in a `MethodCalls` list does not keep the
        // later ones from running.
        Log::Exception(std::current_exception());
    }
}

ValidationErrors MethodCall::Validate() const {
    // An empty target gives no error here, as there is nothing to search for the method.
    if (target && !findReceiver(*target, method)) {
        return {CustomError(noSuchMethod(*this), ErrorCategory::Critical_BadSetup)};
    }
    return {};
}

void MethodCalls::describe(TypeBuilder<MethodCalls>& type) {
    type.field("calls", &MethodCalls::calls);
}

void MethodCalls::invoke() const {
    for (const MethodCall& call : calls) {
        call.invoke();
    }
}

} // namespace dv::engine

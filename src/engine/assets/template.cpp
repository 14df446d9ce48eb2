/*
 * Reads a template file into a detached root object, which exists from construction on and is
 * named after the template.
 */
#include "engine/assets/template.h"

#include "engine/assets/object_reader.h"

namespace dv::engine {

Template::Template() : _root(SceneObject::createDetached({})) {}

bool Template::read(const AssetFile& file) {
    setAddress(file.address());
    _root->setName(name());
    const Json* abstract = file.json().find("abstract");
    // Only a literal `true` counts; a missing key or another value means not abstract.
    _isAbstract = abstract && *abstract == true;
    return ObjectReader::readTemplate(file, *_root);
}

} // namespace dv::engine

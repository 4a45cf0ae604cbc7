#include "win32/files/CFileType.h"

#include "data/collections/CArray.h"
#include "win32/files/IconURIs.h"

namespace tavo::win32 {

CFileType::CFileType() : extensions_(createObject<CArray>()) {}

CFileType::CFileType(const SHFILEINFOW& info) : CFileType() {
    name_ = String::fromWChar(info.szTypeName);
    iconIndex_ = info.iIcon;
}

P<IURI> CFileType::getIconURI() const {
    return iconIndex_ >= 0 ? makeSysIconURI(iconIndex_) : iconURI_;
}

P<IEnum> CFileType::getExtensions() const {
    return extensions_->getEnum();
}

void CFileType::setIconURI(const IURI* uri) {
    iconURI_ = uri ? uri->clone() : nullptr;
}

void CFileType::setName(const String& name) {
    name_ = name;
}

void CFileType::setPerceivedType(int32_t perceivedType) {
    perceivedType_ = perceivedType;
}

void CFileType::addExtension(const String& extension) {
    extensions_->add(extension.get());
}

void CFileType::setAssociation(const IURI* association) {
    association_ = association ? association->clone() : nullptr;
}

P<CFileType> makeFileType() {
    return createObject<CFileType>();
}

P<CFileType> makeFileTypeFromInfo(const SHFILEINFOW& info) {
    return createObject<CFileType>(info);
}

} // namespace tavo::win32

/*
 * Keeps a map from class name to CRuntimeClass, filled by registrar objects and read by FromName
 * under the same mutex. Kinship is decided without the map, by following base pointers and
 * comparing addresses.
 */
#include "platform/framework/Object.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

std::map<std::string, const CRuntimeClass*>& Registry()
{
    // Built on first use, because registrars in other source files may run before the static
    // objects of this one.
    static std::map<std::string, const CRuntimeClass*> registry;
    return registry;
}

std::mutex& RegistryMutex()
{
    static std::mutex m;
    return m;
}

} // namespace

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* cls) const
{
    return GetRuntimeClass()->IsDerivedFrom(cls);
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // The walk starts at the class itself, so a class counts as derived from itself. A null base
    // ends it.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base) return true;
    return false;
}

CRuntimeClassRegistrar::CRuntimeClassRegistrar(const CRuntimeClass* cls)
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    // A later class with the same name replaces the earlier one.
    Registry()[cls->m_lpszClassName] = cls;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* className)
{
    if (!className) return nullptr;
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Registry().find(className);
    return it == Registry().end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject(const char* className)
{
    const CRuntimeClass* cls = FromName(className);
    return cls ? cls->CreateObject() : nullptr;
}

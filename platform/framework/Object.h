/*
 * Describes classes by static CRuntimeClass records linked from derived to base. A DECLARE macro
 * in the class body adds the record and the GetRuntimeClass override, and the matching IMPLEMENT
 * macro in one source file defines them and registers the name. Objects reach their record through
 * the virtual GetRuntimeClass, while code holding only a name goes through FromName.
 */
#pragma once
// CObject and run-time class information: IsKindOf, and creation of an object
// from its class name (archives and clipboards create drawing objects so).

#include "platform/framework/Types.h"

class CArchive;
class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    // 0xFFFF means the class cannot be serialized; IsSerializable tests for just that value.
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    // Returns null for a class without a creator, such as one made with IMPLEMENT_DYNAMIC. The
    // caller owns the new object.
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    bool IsDerivedFrom(const CRuntimeClass* base) const;
    // Looks a registered class up by name; nullptr when unknown.
    static const CRuntimeClass* FromName(const char* className);
    static CObject* CreateObject(const char* className);
};

// Registers a class with the name registry at load time.
struct CRuntimeClassRegistrar {
    explicit CRuntimeClassRegistrar(const CRuntimeClass* cls);
};

class CObject {
public:
    virtual ~CObject() = default;
    // A subclass without a DECLARE macro inherits this answer and so reports its nearest declared
    // base.
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);
    bool IsKindOf(const CRuntimeClass* cls) const;
    bool IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

    static const CRuntimeClass classCObject;
};

// Pastes the name into the member's: RUNTIME_CLASS(CObject) becomes &CObject::classCObject.
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                          \
public:                                                      \
    static const CRuntimeClass class##class_name;            \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

// The record stores only the address of the base's record, so it does not matter which source file
// is initialized first. The registrar is a static object per class and needs the record defined
// above it.
#define VS_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                          \
    const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                         schema, create, RUNTIME_CLASS(base_class_name)};  \
    static const CRuntimeClassRegistrar s_register##class_name(RUNTIME_CLASS(class_name));                \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    VS_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

// Needs a default constructor that the class's own static member can call.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                      \
    CObject* class_name::CreateObject() { return new class_name; }            \
    VS_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                 \
    CObject* class_name::CreateObject() { return new class_name; }            \
    VS_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, class_name::CreateObject)

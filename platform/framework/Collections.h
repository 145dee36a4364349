/*
 * Index and POSITION checks funnel into VsCollectionFault, which never returns, so the code after
 * a check may rely on it. A POSITION is a disguised pointer: to a node in a list, to a key/value
 * pair in a map. A walk starts from a position getter and repeats the GetNext, GetPrev or
 * GetNextAssoc call, which moves the POSITION, until it is null. CList owns its nodes and changes
 * their links through Link and Unlink. The named classes after each template only fix its type
 * arguments.
 */
#pragma once
// The framework's collections: growable arrays, doubly linked lists walked by
// POSITION, and maps. Arrays and maps sit on the standard containers; lists
// keep their own nodes so a POSITION stays valid while other nodes come and go.
// An index or POSITION that does not name an element is a programming error:
// it stops the program with a message instead of touching foreign memory.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

class CObject;

// Opaque iteration handle of lists and maps; nullptr means "no element".
struct __POSITION {};
typedef __POSITION* POSITION;

// Being noreturn lets callers dereference or return a value right after the check without an else
// branch.
[[noreturn]] void VsCollectionFault(const char* what, INT_PTR index, INT_PTR size);

// TYPE is what is stored and ARG_TYPE is how a value is passed in; CStringArray, for instance,
// stores CString and takes const CString&.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
    CArray() = default;
    // Copying by constructor or assignment is off; Copy and Append are the explicit ways to
    // duplicate contents.
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;
    virtual ~CArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }
    // Gives -1 for an empty array, so a loop up to and including it runs zero times.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }

    // New elements are value-initialised (zero for numbers and pointers).
    // growBy is the framework's allocation hint; the vector grows on its own.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1)
    {
        if (newSize < 0)
            VsCollectionFault("CArray::SetSize", newSize, GetSize());
        // Shrinking destroys the elements at the tail. Growing may move the storage, which ends
        // earlier references to elements.
        m_items.resize(static_cast<size_t>(newSize));
    }
    void FreeExtra() { m_items.shrink_to_fit(); }
    void RemoveAll() { m_items.clear(); }

    const TYPE& GetAt(INT_PTR i) const { return m_items[Checked(i, "CArray::GetAt")]; }
    TYPE& GetAt(INT_PTR i) { return m_items[Checked(i, "CArray::GetAt")]; }
    void SetAt(INT_PTR i, ARG_TYPE value) { m_items[Checked(i, "CArray::SetAt")] = value; }
    TYPE& ElementAt(INT_PTR i) { return m_items[Checked(i, "CArray::ElementAt")]; }
    const TYPE& ElementAt(INT_PTR i) const { return m_items[Checked(i, "CArray::ElementAt")]; }
    const TYPE& operator[](INT_PTR i) const { return GetAt(i); }
    TYPE& operator[](INT_PTR i) { return ElementAt(i); }

    // No bounds check applies through this pointer, and a call that reallocates the vector ends
    // it.
    TYPE* GetData() { return m_items.data(); }
    const TYPE* GetData() const { return m_items.data(); }

    // Grows the array when i is past the end.
    void SetAtGrow(INT_PTR i, ARG_TYPE value)
    {
        if (i < 0)
            VsCollectionFault("CArray::SetAtGrow", i, GetSize());
        // With 2 elements, i = 5 resizes to 6: slots 2 to 4 stay value-initialised and slot 5
        // takes the value.
        if (i >= GetSize())
            SetSize(i + 1);
        m_items[static_cast<size_t>(i)] = value;
    }
    INT_PTR Add(ARG_TYPE value)
    {
        m_items.push_back(value);
        return GetUpperBound();
    }
    // Returns the index of the first appended element.
    INT_PTR Append(const CArray& src)
    {
        const INT_PTR first = GetSize();
        if (&src == this) {
            // vector::insert does not accept a range from the vector itself, so appending an array
            // to itself goes through a copy.
            const std::vector<TYPE> copy(src.m_items);
            m_items.insert(m_items.end(), copy.begin(), copy.end());
        } else {
            m_items.insert(m_items.end(), src.m_items.begin(), src.m_items.end());
        }
        return first;
    }
    void Copy(const CArray& src)
    {
        if (&src != this)
            m_items = src.m_items;
    }

    // Inserting past the end first grows the array to index, as the framework does.
    void InsertAt(INT_PTR index, ARG_TYPE value, INT_PTR count = 1)
    {
        if (index < 0 || count < 0)
            VsCollectionFault("CArray::InsertAt", index, GetSize());
        const TYPE copy(value); // value may refer into this array
        // With 2 elements, index 4 and count 2, the array first grows to 4 and ends with 6.
        if (index > GetSize())
            SetSize(index);
        m_items.insert(m_items.begin() + index, static_cast<size_t>(count), copy);
    }
    void InsertAt(INT_PTR start, const CArray* src)
    {
        if (start < 0 || !src)
            VsCollectionFault("CArray::InsertAt", start, GetSize());
        // Copying first lets src be this array, whose storage the resize and the insert may move.
        const std::vector<TYPE> copy(src->m_items);
        if (start > GetSize())
            SetSize(start);
        m_items.insert(m_items.begin() + start, copy.begin(), copy.end());
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        // Comparing with the room left avoids adding index and count. With 5 elements, index 3 and
        // count 3 stops, as 3 > 2; index 6 with count 0 stops too, as 0 > -1.
        if (index < 0 || count < 0 || count > GetSize() - index)
            VsCollectionFault("CArray::RemoveAt", index, GetSize());
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    }

private:
    size_t Checked(INT_PTR i, const char* what) const
    {
        if (i < 0 || i >= GetSize())
            VsCollectionFault(what, i, GetSize());
        return static_cast<size_t>(i);
    }

    std::vector<TYPE> m_items;
};

// The pointer arrays hold addresses only: removing an element or destroying the array does not
// delete the object pointed to.
class CObArray : public CArray<CObject*, CObject*> {};
class CPtrArray : public CArray<void*, void*> {};
class CStringArray : public CArray<CString, const CString&> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CByteArray : public CArray<BYTE, BYTE> {};
class CWordArray : public CArray<WORD, WORD> {};

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList {
public:
    CList() = default;
    // Each list deletes its own nodes, so a member-wise copy would free them twice.
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    virtual ~CList() { RemoveAll(); }

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    TYPE& GetHead() { return NonEmpty("CList::GetHead")->data; }
    const TYPE& GetHead() const { return NonEmpty("CList::GetHead")->data; }
    TYPE& GetTail() { return NonEmptyTail("CList::GetTail")->data; }
    const TYPE& GetTail() const { return NonEmptyTail("CList::GetTail")->data; }

    POSITION GetHeadPosition() const { return ToPos(m_head); }
    POSITION GetTailPosition() const { return ToPos(m_tail); }
    // Returns the element at pos and moves pos on (nullptr after the last).
    TYPE& GetNext(POSITION& pos)
    {
        Node* node = FromPos(pos, "CList::GetNext");
        // pos moves on before the caller sees the element, so the caller can remove that node
        // through a POSITION saved before the call and still continue the walk.
        pos = ToPos(node->next);
        return node->data;
    }
    // The non-const GetNext writes pos but not the list, so the const form can reuse it.
    const TYPE& GetNext(POSITION& pos) const { return const_cast<CList*>(this)->GetNext(pos); }
    TYPE& GetPrev(POSITION& pos)
    {
        Node* node = FromPos(pos, "CList::GetPrev");
        pos = ToPos(node->prev);
        return node->data;
    }
    const TYPE& GetPrev(POSITION& pos) const { return const_cast<CList*>(this)->GetPrev(pos); }
    TYPE& GetAt(POSITION pos) { return FromPos(pos, "CList::GetAt")->data; }
    const TYPE& GetAt(POSITION pos) const { return FromPos(pos, "CList::GetAt")->data; }
    void SetAt(POSITION pos, ARG_TYPE value) { FromPos(pos, "CList::SetAt")->data = value; }

    POSITION AddHead(ARG_TYPE value) { return ToPos(Link(new Node{value}, nullptr, m_head)); }
    POSITION AddTail(ARG_TYPE value) { return ToPos(Link(new Node{value}, m_tail, nullptr)); }
    void AddTail(const CList* other)
    {
        if (!other)
            VsCollectionFault("CList::AddTail", -1, m_count);
        // Walk a fixed count so adding a list to itself terminates.
        const Node* node = other->m_head;
        for (INT_PTR n = other->m_count; n > 0; --n, node = node->next)
            AddTail(node->data);
    }
    void AddHead(const CList* other)
    {
        if (!other)
            VsCollectionFault("CList::AddHead", -1, m_count);
        // Going from tail to head keeps the order of other: adding a, b in front of x gives b, x
        // and then a, b, x. The fixed count also ends the walk when other is this list.
        const Node* node = other->m_tail;
        for (INT_PTR n = other->m_count; n > 0; --n, node = node->prev)
            AddHead(node->data);
    }
    // A null pos inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION pos, ARG_TYPE value)
    {
        if (!pos)
            return AddHead(value);
        Node* at = FromPos(pos, "CList::InsertBefore");
        return ToPos(Link(new Node{value}, at->prev, at));
    }
    POSITION InsertAfter(POSITION pos, ARG_TYPE value)
    {
        if (!pos)
            return AddTail(value);
        Node* at = FromPos(pos, "CList::InsertAfter");
        return ToPos(Link(new Node{value}, at, at->next));
    }

    TYPE RemoveHead()
    {
        Node* node = NonEmpty("CList::RemoveHead");
        // The value is moved out first, because Unlink deletes the node.
        TYPE value = std::move(node->data);
        Unlink(node);
        return value;
    }
    TYPE RemoveTail()
    {
        Node* node = NonEmptyTail("CList::RemoveTail");
        TYPE value = std::move(node->data);
        Unlink(node);
        return value;
    }
    // pos no longer names a node afterwards, so a walk must step past it before removing.
    void RemoveAt(POSITION pos) { Unlink(FromPos(pos, "CList::RemoveAt")); }
    void RemoveAll()
    {
        for (Node* node = m_head; node;) {
            // The link is read before the delete, since the node's memory is gone after it.
            Node* next = node->next;
            delete node;
            node = next;
        }
        m_head = m_tail = nullptr;
        m_count = 0;
    }

    // Searches from the element after startAfter (from the head when null).
    POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const
    {
        // Passing the last hit as startAfter continues the search, so repeated calls visit
        // duplicates one by one.
        const Node* node = startAfter ? FromPos(startAfter, "CList::Find")->next : m_head;
        for (; node; node = node->next) {
            if (node->data == value)
                return ToPos(node);
        }
        return nullptr;
    }
    // nullptr when index is outside the list.
    POSITION FindIndex(INT_PTR index) const
    {
        if (index < 0 || index >= m_count)
            return nullptr;
        const Node* node = m_head;
        // Follows next index times, so index 2 takes two steps from the head; the cost grows with
        // the index.
        while (index-- > 0)
            node = node->next;
        return ToPos(node);
    }

private:
    struct Node {
        TYPE data;
        Node* prev = nullptr;
        Node* next = nullptr;
    };

    static POSITION ToPos(const Node* node) { return reinterpret_cast<POSITION>(const_cast<Node*>(node)); }
    static Node* FromPos(POSITION pos, const char* what)
    {
        if (!pos)
            VsCollectionFault(what, -1, 0);
        // Null is the one case detected here: pos must come from this list and name a node still
        // in it.
        return reinterpret_cast<Node*>(pos);
    }
    Node* NonEmpty(const char* what) const
    {
        if (!m_head)
            VsCollectionFault(what, 0, 0);
        return m_head;
    }
    Node* NonEmptyTail(const char* what) const
    {
        if (!m_tail)
            VsCollectionFault(what, 0, 0);
        return m_tail;
    }
    // A null prev makes node the new head and a null next makes it the new tail. In an empty list
    // both are null, so both ends come to point at it.
    Node* Link(Node* node, Node* prev, Node* next)
    {
        node->prev = prev;
        node->next = next;
        (prev ? prev->next : m_head) = node;
        (next ? next->prev : m_tail) = node;
        ++m_count;
        return node;
    }
    // Where a neighbour is missing, that end of the list moves instead; removing the sole node
    // sets both ends to null. The node is freed here, so callers must take what they need from it
    // before.
    void Unlink(Node* node)
    {
        (node->prev ? node->prev->next : m_head) = node->next;
        (node->next ? node->next->prev : m_tail) = node->prev;
        --m_count;
        delete node;
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    INT_PTR m_count = 0;
};

class CObList : public CList<CObject*, CObject*> {};
class CPtrList : public CList<void*, void*> {};
class CStringList : public CList<CString, const CString&> {};

// Maps iterate in key order. A POSITION from GetStartPosition/GetNextAssoc
// stays valid when other keys are removed, so the usual "walk and delete the
// value just returned" loop is safe.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
public:
    CMap() = default;
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;
    virtual ~CMap() = default;

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_items.empty(); }

    BOOL Lookup(ARG_KEY key, VALUE& value) const
    {
        // KEY(key) builds the stored key type from the argument, so the string maps take an
        // LPCTSTR but search by CString. When the key is missing, value is left as it was.
        const auto it = m_items.find(KEY(key));
        if (it == m_items.end())
            return FALSE;
        value = it->second;
        return TRUE;
    }
    void SetAt(ARG_KEY key, ARG_VALUE value) { m_items[KEY(key)] = value; }
    // A missing key is inserted with a value-initialised VALUE, so even reading through this
    // operator can grow the map; Lookup does not.
    VALUE& operator[](ARG_KEY key) { return m_items[KEY(key)]; }
    BOOL RemoveKey(ARG_KEY key) { return m_items.erase(KEY(key)) ? TRUE : FALSE; }
    void RemoveAll() { m_items.clear(); }

    // The address is that of the pair inside the map's own node, which std::map does not move
    // while the entry exists.
    POSITION GetStartPosition() const { return m_items.empty() ? nullptr : ToPos(&*m_items.begin()); }
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const
    {
        if (!pos)
            VsCollectionFault("CMap::GetNextAssoc", -1, GetCount());
        const auto* entry = reinterpret_cast<const typename Items::value_type*>(pos);
        // A bare address cannot step to the next key, so its key is looked up again to get an
        // iterator. The key is read through pos, which must therefore still name an entry of this
        // map.
        auto it = m_items.find(entry->first);
        if (it == m_items.end())
            VsCollectionFault("CMap::GetNextAssoc", -1, GetCount());
        key = it->first;
        value = it->second;
        // With keys 1, 2 and 3 and pos at 1, the caller receives 1 and pos moves to 2, so
        // RemoveKey(1) does not disturb the walk.
        ++it;
        pos = it == m_items.end() ? nullptr : ToPos(&*it);
    }

private:
    typedef std::map<KEY, VALUE> Items;
    static POSITION ToPos(const typename Items::value_type* entry)
    {
        return reinterpret_cast<POSITION>(const_cast<typename Items::value_type*>(entry));
    }

    Items m_items;
};

class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {};
class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {};
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {};
class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {};

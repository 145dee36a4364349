#pragma once
// A window the canvas view owns whose class is built by another concern of
// the program (the colour wheel, the layer strip, the liquify editor, the
// screen recorder, the drop target, the balloon tip). Whoever creates one
// hands over how to end it: stop its work (a recorder's thread), destroy its
// window, then delete it. The view ends it in that order without having to
// see its class; a window whose thread still ran or whose window still
// existed would otherwise be deleted under its own feet.

#include <utility>

template <class T>
class OwnedWindow {
public:
    struct Release {
        void (*stop)(T*) = nullptr;     // ends the window's own work; may be null
        void (*destroy)(T*) = nullptr;  // destroys its window; may be null
        void (*remove)(T*) = nullptr;   // deletes the object
    };

    OwnedWindow() = default;
    ~OwnedWindow() { Reset(); }
    OwnedWindow(const OwnedWindow&) = delete;
    OwnedWindow& operator=(const OwnedWindow&) = delete;

    // Takes the window; one held before is ended first.
    void Adopt(T* window, const Release& release)
    {
        Reset();
        m_window = window;
        m_release = release;
    }
    // Stop, destroy, delete; nothing when empty.
    void Reset()
    {
        T* window = std::exchange(m_window, nullptr);
        if (!window)
            return;
        const Release release = std::exchange(m_release, Release{});
        if (release.stop)
            release.stop(window);
        if (release.destroy)
            release.destroy(window);
        if (release.remove)
            release.remove(window);
    }

    T* get() const { return m_window; }
    T* operator->() const { return m_window; }
    explicit operator bool() const { return m_window != nullptr; }

private:
    T* m_window = nullptr;
    Release m_release;
};

#pragma once
// The services a floor declares and a higher one installs at start: the
// installed implementation, or else the floor's own fallback (made on first
// use), so callers never meet a missing service.

template <class Fallback, class Interface>
Interface* ServiceOrFallback(Interface* installed)
{
    static Fallback fallback;
    return installed ? installed : &fallback;
}

// One floor's installed services, a struct of pointers: withFallbacks puts
// the floor's own answer in place of each null member, so what Get answers
// never has one.
template <class Services, Services (*withFallbacks)(Services)>
class CFloorServices {
public:
    static const Services& Get() { return Installed(); }
    // Answers the services installed before.
    static Services Set(const Services& services)
    {
        const Services previous = Installed();
        Installed() = withFallbacks(services);
        return previous;
    }

private:
    static Services& Installed()
    {
        static Services services = withFallbacks(Services{});
        return services;
    }
};

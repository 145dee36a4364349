#pragma once
// Puts one service of a floor in place of the installed one and leaves the
// floor's other services as they are: a test's double for one need. Answers
// the service it replaced, to be put back the same way; null puts back the
// floor's own answer.

template <class T>
struct SwapServiceSame {
    using Type = T;
};

template <class Services, class Interface>
Interface* SwapService(Services (*set)(const Services&), const Services& (*get)(), Interface* Services::*member,
                       typename SwapServiceSame<Interface>::Type* service)
{
    Services services = get();
    Interface* previous = services.*member;
    services.*member = service;
    set(services);
    return previous;
}

#pragma once

#include "core/collections/ordered_set.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace dv {

/// Files values under paths, as folders hold documents. Each branch carries
/// some data of its own.
template <class Entry, class Segment, class BranchData>
class Tree {
public:
    class Branch;

    class Node {
    public:
        std::size_t branchesCount() const { return _branches.size(); }
        std::size_t valuesCount() const { return _values.size(); }
        /// The values whose path ends here.
        const OrderedSet<Entry>& allValues() const { return _values; }

        /// The values here and below.
        std::size_t nestedCount() const {
            std::size_t count = _values.size();
            for (const auto& branch : _branches) {
                count += branch->nestedCount();
            }
            return count;
        }

        /// From this node and its direct branches, no deeper.
        void removeValue(Entry value) {
            for (const auto& branch : _branches) {
                branch->_values.erase(value);
            }
            _values.erase(value);
        }

    protected:
        template <class Result>
        void visitContents(const Result& result, auto& beforeBranch, auto& afterBranch, auto& forValue) const {
            std::vector<const Branch*> sorted;
            for (const auto& branch : _branches) {
                sorted.push_back(branch.get());
            }
            std::ranges::stable_sort(sorted, std::less<>(), &Branch::segment);

            for (const Branch* branch : sorted) {
                const Result own = beforeBranch(*branch, result);
                branch->visitContents(own, beforeBranch, afterBranch, forValue);
                afterBranch(*branch, own);
            }
            for (const Entry& value : _values) {
                forValue(value, result);
            }
        }

    private:
        friend Tree;

        std::vector<std::unique_ptr<Branch>> _branches;
        OrderedSet<Entry> _values;
    };

    class Branch : public Node {
    public:
        Branch(Segment segment, BranchData data) : segment(std::move(segment)), data(std::move(data)) {}

        /// The step that leads here.
        const Segment segment;
        const BranchData data;
    };

    class Root : public Node {
    public:
        /// Walks depth first: a node's branches in the order of their segments,
        /// then its values. What `beforeRoot(root)` or `beforeBranch(branch,
        /// parentResult)` returns is handed to the node's branches, to
        /// `forValue(value, result)`, and last to `afterBranch(branch, result)` or
        /// `afterRoot(root, result)`.
        void visit(auto beforeRoot, auto afterRoot, auto beforeBranch, auto afterBranch, auto forValue) const {
            const auto result = beforeRoot(*this);
            this->visitContents(result, beforeBranch, afterBranch, forValue);
            afterRoot(*this, result);
        }
    };

    /// `createBranchData(value, pathSoFar)` runs once for each branch, with the
    /// first value that passes through it.
    static Root create(const auto& values, auto getPathSegments, auto createBranchData) {
        Root root;
        for (const Entry& value : values) {
            Node* node = &root;
            std::vector<Segment> pathSoFar;
            for (const Segment& segment : getPathSegments(value)) {
                pathSoFar.push_back(segment);
                auto& branches = node->_branches;
                auto next =
                    std::ranges::find_if(branches, [&](const auto& branch) { return branch->segment == segment; });
                if (next == branches.end()) {
                    next = branches.insert(
                        next, std::make_unique<Branch>(segment, createBranchData(value, std::vector(pathSoFar))));
                }
                node = next->get();
            }
            node->_values.insert(value);
        }
        return root;
    }
};

} // namespace dv
